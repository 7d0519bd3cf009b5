// Environment: the copy, the same on every system.
#include "Platform/Environment.h"

namespace kivo::platform {

std::optional<std::string> EnvironmentVariable(const char* name) {
  const char* value = FindEnvironmentVariable(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace kivo::platform
