// RandomBytes: unpredictable bytes from the system.
#pragma once

#include <cstddef>

namespace kivo::platform {

// Fills `size` bytes from the system's random source; false when it cannot.
[[nodiscard]] bool FillRandomBytes(void* destination, size_t size);

}  // namespace kivo::platform
