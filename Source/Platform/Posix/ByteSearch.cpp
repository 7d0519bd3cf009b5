// ByteSearch: the C library's memmem.
#include "Platform/ByteSearch.h"

#include <cstring>

namespace kivo::platform {

const void* FindBytes(const void* block, size_t size, const void* pattern, size_t patternSize) {
  return memmem(block, size, pattern, patternSize);
}

}  // namespace kivo::platform
