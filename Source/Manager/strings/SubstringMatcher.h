// FindSubstring: the first occurrence of a pattern in a run of characters, any pair of widths.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "strings/SameWidthSearch.h"

namespace kivo {

namespace detail {

// The first of [from, to) equal to value, or null.
[[nodiscard]] inline const char* FindUnit(const char* from, const char* to, char value) {
  return static_cast<const char*>(std::memchr(from, value, static_cast<size_t>(to - from)));
}

[[nodiscard]] inline const char16_t* FindUnit(const char16_t* from, const char16_t* to,
                                              char16_t value) {
  const auto low = static_cast<char>(value & 0xFF);
  if (low == 0) {
    for (; from < to; ++from) {
      if (*from == value) return from;
    }
    return nullptr;
  }
  // memchr finds the low byte; a hit that is the high byte of a unit, or
  // whose unit differs, is skipped.
  const char* bytes = reinterpret_cast<const char*>(from);
  const char* end = reinterpret_cast<const char*>(to);
  while (const char* hit = FindUnit(bytes, end, low)) {
    const auto offset = static_cast<size_t>(hit - reinterpret_cast<const char*>(from));
    if (offset % 2 == 0 && from[offset / 2] == value) return from + offset / 2;
    bytes = hit + 1;
  }
  return nullptr;
}

template <typename A, typename B>
[[nodiscard]] bool EqualChars(const A* a, const B* b, size_t n) {
  if constexpr (std::is_same_v<A, B>) {
    return std::memcmp(a, b, n * sizeof(A)) == 0;
  } else {
    for (size_t i = 0; i < n; ++i) {
      if (static_cast<std::make_unsigned_t<A>>(a[i]) != static_cast<std::make_unsigned_t<B>>(b[i]))
        return false;
    }
    return true;
  }
}

}  // namespace detail

// Searches [first, end) for the pattern [patternFirst, patternEnd), comparing
// unsigned codes (the 8-bit 0xE9 equals the 16-bit 0x00E9). On a match
// stores its offset from first and returns true. An empty pattern matches at
// offset 0. Costs at most (end - first) x pattern length comparisons: a
// first-character scan finds the candidates, the last character screens them
// (both at once, a block at a time, when the widths are the same).
template <typename H, typename P>
[[nodiscard]] bool FindSubstring(const H* first, const H* end, const P* patternFirst,
                                 const P* patternEnd, uint32_t& offset) {
  using UP = std::make_unsigned_t<P>;
  const auto p = static_cast<size_t>(patternEnd - patternFirst);
  if (p == 0) {
    offset = 0;
    return true;
  }
  if (static_cast<size_t>(end - first) < p) return false;
  if constexpr (std::is_same_v<H, P>) {
    const H* found = detail::FindSameWidth(first, end - p, patternFirst, p);
    if (found == nullptr) return false;
    offset = static_cast<uint32_t>(found - first);
    return true;
  }
  const auto lead = static_cast<UP>(patternFirst[0]);
  if constexpr (sizeof(P) > sizeof(H)) {
    if (lead > 0xFF) return false;  // no 8-bit character equals it
  }
  const auto hayLead = static_cast<H>(lead);
  const H* lastStart = end - p;
  for (const H* at = first; at <= lastStart; ++at) {
    at = detail::FindUnit(at, lastStart + 1, hayLead);
    if (at == nullptr) return false;
    if (detail::EqualChars(at + p - 1, patternFirst + p - 1, 1) &&
        detail::EqualChars(at + 1, patternFirst + 1, p - 1)) {
      offset = static_cast<uint32_t>(at - first);
      return true;
    }
  }
  return false;
}

}  // namespace kivo
