// CopyChars: characters copied from one run to another of either storage width.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace kivo {

// Copies `count` characters and returns the end of the copy. 8-bit into
// 16-bit zero-extends (0xE9 becomes 0x00E9); 16-bit into 8-bit keeps the low
// 8 bits. The runs must not overlap.
template <typename Destination, typename Source>
inline Destination* CopyChars(Destination* destination, const Source* source, size_t count) {
  static_assert(sizeof(Destination) <= 2 && sizeof(Source) <= 2);
  if constexpr (sizeof(Destination) == sizeof(Source)) {
    if (count != 0) std::memcpy(destination, source, count * sizeof(Destination));
  } else {
    for (size_t i = 0; i < count; ++i) {
      destination[i] =
          static_cast<Destination>(static_cast<std::make_unsigned_t<Source>>(source[i]));
    }
  }
  return destination + count;
}

}  // namespace kivo
