// RegistryFailure: a registry status in the system's words.
#include <string>

#include "Platform/Registry.h"
#include "Platform/SystemMessage.h"

namespace kivo::platform {

std::string RegistryFailure(RegistryStatus status) {
  return "the system registry: " + SystemMessage(status);
}

}  // namespace kivo::platform
