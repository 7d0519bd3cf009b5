// Environment: getenv and setenv, whose bytes are already the layer's text.
#include "Platform/Environment.h"

#include <cstdlib>

namespace kivo::platform {

const char* FindEnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

bool SetEnvironmentVariable(const char* name, const std::string& value) {
  return setenv(name, value.c_str(), 1) == 0;
}

}  // namespace kivo::platform
