// FastRemainder: the remainder by a divisor fixed in advance, by two multiplications.
#pragma once

#include <cstdint>

namespace kivo {

// The multiplier for RemainderBy: ceil(2^64 / divisor), 0 for a divisor of 1.
// Computed once per divisor, where a division is paid anyway.
[[nodiscard]] constexpr uint64_t RemainderMultiplier(uint32_t divisor) {
  return divisor == 0 ? 0 : UINT64_MAX / divisor + 1;
}

// value % divisor, exact for every 32-bit value and divisor (Lemire's
// method), without the latency of a division.
[[nodiscard]] inline uint32_t RemainderBy(uint32_t value, uint32_t divisor, uint64_t multiplier) {
  const uint64_t fraction = multiplier * value;
  return static_cast<uint32_t>((static_cast<unsigned __int128>(fraction) * divisor) >> 64);
}

}  // namespace kivo
