// ByteSearch: the first place a run of bytes occurs in a block (memmem).
#pragma once

#include <cstddef>

namespace kivo::platform {

// The first occurrence of `pattern` in `block`, or null.
[[nodiscard]] const void* FindBytes(const void* block, size_t size, const void* pattern,
                                    size_t patternSize);

}  // namespace kivo::platform
