// SeparateRegistry: where a registry named by $KIVO_REGISTRY lies in the
// system registry.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

namespace kivo::platform {

// The key below HKEY_CURRENT_USER that holds both roots of the registry
// `location` names, so that each registry named (a test's, say) is kept
// apart as each file is on other systems.
inline std::wstring SeparateRegistryPath(std::string_view location) {
  // FNV-1a: the location in a key name's length, whatever it holds.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : location) hash = (hash ^ static_cast<uint8_t>(c)) * 0x100000001b3ull;
  wchar_t digits[17];
  std::swprintf(digits, std::size(digits), L"%016llx", static_cast<unsigned long long>(hash));
  return std::wstring(L"Software\\Kivo\\Registries\\") + digits;
}

// One root of that registry.
inline std::wstring SeparateRootPath(std::string_view location, HKEY root) {
  return SeparateRegistryPath(location) +
         (root == HKEY_CURRENT_USER ? L"\\HKEY_CURRENT_USER" : L"\\HKEY_LOCAL_MACHINE");
}

}  // namespace kivo::platform
