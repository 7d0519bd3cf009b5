// RegistryLocation: the name that keeps a registry apart, $KIVO_REGISTRY.
#include "Platform/RegistryLocation.h"

#include "Platform/Environment.h"

namespace kivo::platform {

// The system registry has no file: what names a registry here is the
// variable alone (empty: the system's own roots).
void RegistryFilePath(std::string* path) {
  const char* location = FindEnvironmentVariable("KIVO_REGISTRY");
  path->assign(location != nullptr ? location : "");
}

bool RegistryIsAFile() { return false; }

}  // namespace kivo::platform
