// SystemError: strerror, copied before another call can change it.
#include "Tooling/SystemError.h"

#include <cstring>

namespace kivo::platform {

std::string SystemErrorText(int code) { return std::strerror(code); }

}  // namespace kivo::platform
