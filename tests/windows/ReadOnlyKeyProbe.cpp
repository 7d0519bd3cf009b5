// ReadOnlyKeyProbe: Reg*W and an access list given as text, apart from the
// layer's headers, which name the registry's roots as windows.h does.
#include "ReadOnlyKeyProbe.h"

#include <windows.h>

#include <sddl.h>

namespace kivo::test {
namespace {

// Protected from its parent's entries: only what is listed here applies.
constexpr wchar_t kEveryoneReads[] = L"D:P(A;;KR;;;WD)";
constexpr wchar_t kEveryoneWrites[] = L"D:P(A;;KA;;;WD)";

bool SetAccess(HKEY key, const wchar_t* access) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(access, SDDL_REVISION_1, &descriptor,
                                                            nullptr)) {
    return false;
  }
  const bool set = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor) == ERROR_SUCCESS;
  LocalFree(descriptor);
  return set;
}

}  // namespace

bool MakeReadOnlyKey(const std::wstring& path, const std::wstring& name, const std::wstring& text) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  const bool made =
      RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     size) == ERROR_SUCCESS &&
      SetAccess(key, kEveryoneReads);
  RegCloseKey(key);
  return made;
}

void RemoveReadOnlyKey(const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &key) == ERROR_SUCCESS) {
    SetAccess(key, kEveryoneWrites);
    RegCloseKey(key);
  }
  RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace kivo::test
