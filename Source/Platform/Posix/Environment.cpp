// Environment: setenv.
#include "Platform/Environment.h"

#include <cstdlib>

namespace kivo::platform {

bool SetEnvironmentVariable(const char* name, const std::string& value) {
  return setenv(name, value.c_str(), 1) == 0;
}

}  // namespace kivo::platform
