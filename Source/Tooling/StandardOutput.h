// StandardOutput: making sure what a program printed reached its destination.
#pragma once

#include <string>
#include <string_view>

namespace kivo::platform {

// Writes `text` to standard output, keeping the system's reason when the
// write fails: a block too large for the buffer is written at once, and a
// failure then leaves nothing for the final flush to fail on again.
void WriteStandardOutput(std::string_view text);

// Flushes and closes standard output. False, with the system's reason,
// when any write to it so far failed (a full disk, a closed pipe).
[[nodiscard]] bool FinishStandardOutput(std::string* reason);

}  // namespace kivo::platform
