// StandardOutput: making sure what a program printed reached its destination.
#pragma once

#include <string>

namespace kivo::platform {

// Flushes and closes standard output. False, with the system's reason,
// when any write to it so far failed (a full disk, a closed pipe).
[[nodiscard]] bool FinishStandardOutput(std::string* reason);

}  // namespace kivo::platform
