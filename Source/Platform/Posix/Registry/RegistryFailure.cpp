// RegistryFailure: a registry status in words, after the registry file it concerns.
#include <string>

#include "Platform/Registry.h"
#include "Platform/RegistryLocation.h"

namespace kivo::platform {

std::string RegistryFailure(RegistryStatus status) {
  std::string file;
  RegistryFilePath(&file);
  if (file.empty()) return "no registry file: neither $KIVO_REGISTRY nor $HOME is set";
  return file + ": " + RegistryStatusText(status);
}

}  // namespace kivo::platform
