// Environment: getenv and setenv.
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

bool SetEnvironmentVariable(const char* name, const std::string& value) {
  return setenv(name, value.c_str(), 1) == 0;
}

}  // namespace kivo::platform
