// CompareChars: three-way ordinal comparison of two character runs of either width.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kivo {

namespace detail {

// Index of the first position in [0, n) where a and b differ, or n.
template <typename A, typename B>
[[nodiscard]] inline uint32_t FirstMismatch(const A* a, const B* b, uint32_t n) {
  using UA = std::make_unsigned_t<A>;
  using UB = std::make_unsigned_t<B>;
  uint32_t i = 0;
  if constexpr (std::is_same_v<A, B> && std::endian::native == std::endian::little) {
    // Eight bytes at a time; the lowest differing byte names the unit.
    constexpr uint32_t kStep = sizeof(uint64_t) / sizeof(A);
    for (; i + kStep <= n; i += kStep) {
      uint64_t wordA;
      uint64_t wordB;
      std::memcpy(&wordA, a + i, sizeof wordA);
      std::memcpy(&wordB, b + i, sizeof wordB);
      if (const uint64_t diff = wordA ^ wordB; diff != 0) {
        return i + static_cast<uint32_t>(std::countr_zero(diff)) / (8 * sizeof(A));
      }
    }
  }
  while (i < n && static_cast<UA>(a[i]) == static_cast<UB>(b[i])) ++i;
  return i;
}

}  // namespace detail

// Compares a[0..la) with b[0..lb) by unsigned character codes, so the 8-bit
// character 0xE9 equals the 16-bit 0x00E9. A maximum count m with
// 0 <= m <= min(la, lb) (read as signed) compares only the first m
// characters; any other m compares the whole runs, a proper prefix being the
// smaller. Returns -1, 0 or 1.
template <typename A, typename B>
[[nodiscard]] int32_t CompareChars(const A* a, const B* b, uint32_t la, uint32_t lb,
                                   uint32_t maxCount) {
  static_assert(sizeof(A) <= 2 && sizeof(B) <= 2);
  uint32_t n = la < lb ? la : lb;
  bool limited = false;
  if (static_cast<int32_t>(maxCount) >= 0 && maxCount <= n) {
    n = maxCount;
    limited = true;
  }
  if constexpr (std::is_same_v<A, B>) {
    // memcmp orders bytes as unsigned, which is the order of 8-bit codes; for
    // 16-bit units it only tells equal runs apart quickly.
    const int bytes = std::memcmp(a, b, n * sizeof(A));
    if (bytes == 0) {
      n = 0;  // equal runs: only the lengths can decide
    } else if constexpr (sizeof(A) == 1) {
      return bytes < 0 ? -1 : 1;
    }
  }
  const uint32_t i = detail::FirstMismatch(a, b, n);
  if (i < n) {
    return static_cast<std::make_unsigned_t<A>>(a[i]) < static_cast<std::make_unsigned_t<B>>(b[i])
               ? -1
               : 1;
  }
  if (limited || la == lb) return 0;
  return la > lb ? 1 : -1;
}

}  // namespace kivo
