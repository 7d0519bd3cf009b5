// ExecutablePath: the file the running program was started from.
#pragma once

#include <string>

namespace kivo::platform {

// The absolute path of the running executable, symbolic links resolved;
// empty when the system cannot name it.
[[nodiscard]] std::string ExecutablePath();

}  // namespace kivo::platform
