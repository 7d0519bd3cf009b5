// NamedMemory: a named mapping of the paging file (CreateFileMappingW).
#include "Platform/NamedMemory.h"

#include <windows.h>

#include "Platform/Win32/HandleNumber.h"
#include "Platform/Win32/WideText.h"

namespace kivo::platform {
namespace {

// The block's name without the leading '/' a POSIX name carries: the
// mapping is named with the process id alone.
const wchar_t* MappingName(const char16_t* name) {
  if (name != nullptr && *name == u'/') ++name;
  return AsWide(name);
}

// Closes `handle` without losing the last error of the call that failed.
void CloseKeepingError(HANDLE handle) {
  DWORD saved = GetLastError();
  CloseHandle(handle);
  SetLastError(saved);
}

bool MapBlock(HANDLE mapping, DWORD access, size_t size, NamedMemory::Block* block) {
  void* view = MapViewOfFile(mapping, access, 0, 0, size);
  if (view == nullptr) {
    CloseKeepingError(mapping);
    return false;
  }
  *block = NamedMemory::Block{HandleNumber(mapping), view, size};
  return true;
}

class Win32NamedMemory final : public NamedMemory {
 public:
  Creation Create(const char16_t* name, size_t size, Block* block) override {
    uint64_t wide = size;
    HANDLE mapping = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE,
                                        static_cast<DWORD>(wide >> 32), static_cast<DWORD>(wide),
                                        MappingName(name));
    // A mapping lives only while a process holds it: one of that name that
    // refuses us belongs to another user; one we may open is this process's.
    if (mapping == nullptr) {
      return GetLastError() == ERROR_ACCESS_DENIED ? Creation::kTakenByAnotherUser
                                                   : Creation::kFailed;
    }
    return MapBlock(mapping, FILE_MAP_ALL_ACCESS, size, block) ? Creation::kCreated
                                                               : Creation::kFailed;
  }

  bool Open(const char16_t* name, size_t size, Block* block) override {
    HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, MappingName(name));
    if (mapping == nullptr) return false;
    return MapBlock(mapping, FILE_MAP_READ, size, block);
  }

  void Close(Block* block) override {
    if (block->view != nullptr) UnmapViewOfFile(block->view);
    if (block->handle != -1) CloseHandle(HandleFromNumber(block->handle));
    *block = Block{};
  }

  // The name goes with the last handle to the mapping.
  void Unlink(const char16_t*) override {}
};

}  // namespace

template <>
NamedMemory& Seam<NamedMemory>::Default() {
  static Win32NamedMemory instance;
  return instance;
}

}  // namespace kivo::platform
