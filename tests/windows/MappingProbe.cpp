// MappingProbe: OpenFileMappingW and a read-only view, apart from the
// library's headers, which define GUID and HRESULT as windows.h does.
#include "MappingProbe.h"

#include <windows.h>

#include <cstring>

namespace kivo::test {

bool ReadNamedPointer(const std::wstring& name, uintptr_t* value) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, name.c_str());
  if (mapping == nullptr) return false;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof *value);
  bool read = view != nullptr;
  if (read) {
    std::memcpy(value, view, sizeof *value);
    UnmapViewOfFile(view);
  }
  CloseHandle(mapping);
  return read;
}

}  // namespace kivo::test
