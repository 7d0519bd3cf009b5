// RegistryLocation: the name that keeps a registry apart, $KIVO_REGISTRY.
#include "Platform/RegistryLocation.h"

#include <windows.h>

#include "Platform/Environment.h"
#include "Platform/Win32/SeparateRegistry.h"

namespace kivo::platform {

// The system registry has no file: what names a registry here is the
// variable alone (empty: the system's own roots).
void RegistryFilePath(std::string* path) {
  const char* location = FindEnvironmentVariable("KIVO_REGISTRY");
  path->assign(location != nullptr ? location : "");
}

bool RegistryIsAFile() { return false; }

void RemoveSeparateRegistry(const std::string& location) {
  if (location.empty()) return;
  RegDeleteTreeW(HKEY_CURRENT_USER, SeparateRegistryPath(location).c_str());
}

}  // namespace kivo::platform
