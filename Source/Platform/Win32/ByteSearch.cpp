// ByteSearch: the C library here has no memmem; a Horspool search does its work.
#include "Platform/ByteSearch.h"

#include <algorithm>
#include <functional>

namespace kivo::platform {

const void* FindBytes(const void* block, size_t size, const void* pattern, size_t patternSize) {
  const auto* begin = static_cast<const unsigned char*>(block);
  const auto* end = begin + size;
  const auto* wanted = static_cast<const unsigned char*>(pattern);
  const auto* found =
      std::search(begin, end, std::boyer_moore_horspool_searcher(wanted, wanted + patternSize));
  return found != end || patternSize == 0 ? found : nullptr;
}

}  // namespace kivo::platform
