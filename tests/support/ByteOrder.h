// ByteOrder: htons and htonl, without a socket library.
#pragma once

#include <bit>
#include <cstdint>

namespace kivo::test {

inline uint16_t Network16(uint16_t value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  return static_cast<uint16_t>(value >> 8 | value << 8);
}

inline uint32_t Network32(uint32_t value) {
  if constexpr (std::endian::native == std::endian::big) return value;
  return (value >> 24) | (value >> 8 & 0xFF00u) | (value << 8 & 0xFF0000u) | (value << 24);
}

}  // namespace kivo::test
