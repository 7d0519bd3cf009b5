// HostBlockWin32: OpenFileMappingW and a read-only view, apart from the
// library's headers, which define GUID and HRESULT as windows.h does.
#include <windows.h>

#include <cstdio>

#include "HostBlock.h"

namespace kivo::test {

uint32_t ThisProcessId() { return GetCurrentProcessId(); }

std::string HostBlockName(uint32_t process) {
  char name[16];
  std::snprintf(name, sizeof name, "%x", static_cast<unsigned>(process));
  return name;
}

void RemoveLeftBehindHostBlock() {}

HostBlockView::HostBlockView(uint32_t process) {
  const std::string name = HostBlockName(process);
  HANDLE mapping =
      OpenFileMappingW(FILE_MAP_READ, FALSE, std::wstring(name.begin(), name.end()).c_str());
  if (mapping == nullptr) return;
  view_ = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, sizeof(void*));
  if (view_ == nullptr) {
    CloseHandle(mapping);
    return;
  }
  handle_ = reinterpret_cast<intptr_t>(mapping);
}

HostBlockView::~HostBlockView() {
  if (view_ != nullptr) UnmapViewOfFile(view_);
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace kivo::test
