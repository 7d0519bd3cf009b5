// SystemError: the system's own words for an error code.
#pragma once

#include <string>

namespace kivo::platform {

// strerror of an errno value ("No space left on device").
[[nodiscard]] std::string SystemErrorText(int code);

}  // namespace kivo::platform
