// SystemError: the platform layer's words for the system's error numbers.
#include "Tooling/SystemError.h"

#include <cstdint>

#include "Platform/SystemMessage.h"

namespace kivo::platform {

std::string SystemErrorText(int code) { return SystemMessage(static_cast<uint32_t>(code)); }

}  // namespace kivo::platform
