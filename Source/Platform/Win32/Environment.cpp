// Environment: _putenv_s, which keeps the C runtime's and the process's in step.
#include "Platform/Environment.h"

#include <cstdlib>

namespace kivo::platform {

bool SetEnvironmentVariable(const char* name, const std::string& value) {
  // An empty value removes the variable here, which readers take alike.
  return _putenv_s(name, value.c_str()) == 0;
}

}  // namespace kivo::platform
