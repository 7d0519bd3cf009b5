// Environment: getenv, the same on every system.
#include "Platform/Environment.h"

#include <cstdlib>

namespace kivo::platform {

const char* FindEnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = FindEnvironmentVariable(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace kivo::platform
