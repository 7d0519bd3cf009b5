// SystemPathWin32: GetFullPathNameW, and GetModuleFileNameW of the library
// loaded for the question, apart from the library's headers, which define
// GUID, HRESULT and IUnknown as windows.h does.
#include <windows.h>

#include <string>

#include "SystemPath.h"

namespace kivo::test {
namespace {

// Past the longest path the system takes.
constexpr size_t kLongestName = 65536;

}  // namespace

std::filesystem::path SystemPath(const std::filesystem::path& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return {};
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return {};
  full.resize(length);
  return full;
}

std::filesystem::path LoaderName(const std::filesystem::path& library) {
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE handle =
      LoadLibraryExW(SystemPath(library).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  SetErrorMode(previous);
  if (handle == nullptr) return {};
  std::wstring name;
  DWORD length = 0;
  // A name that fills the buffer may have been cut: ask again with more room.
  for (size_t room = MAX_PATH; room <= kLongestName; room *= 2) {
    name.resize(room);
    length = GetModuleFileNameW(handle, name.data(), static_cast<DWORD>(room));
    if (length < room) break;
    length = 0;
  }
  FreeLibrary(handle);
  name.resize(length);
  return name;
}

}  // namespace kivo::test
