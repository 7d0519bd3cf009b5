// FindSameWidth: a pattern in a run of characters of its own width, sixteen bytes at a time.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::detail {

#if defined(__SSE2__)
template <typename Unit>
[[nodiscard]] inline __m128i Broadcast(Unit unit) {
  if constexpr (sizeof(Unit) == 1) {
    return _mm_set1_epi8(static_cast<char>(unit));
  } else {
    return _mm_set1_epi16(static_cast<short>(unit));
  }
}

template <typename Unit>
[[nodiscard]] inline __m128i EqualUnits(__m128i a, __m128i b) {
  if constexpr (sizeof(Unit) == 1) {
    return _mm_cmpeq_epi8(a, b);
  } else {
    return _mm_cmpeq_epi16(a, b);
  }
}
#endif

// Compared in line, not by a call: a call would send the screen's vectors
// out of their registers on every block.
template <typename Unit>
[[nodiscard]] inline bool SameUnits(const Unit* a, const Unit* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}

// The first start in [first, lastStart] where the `p` units of `pattern`
// (p >= 1) lie, or null; the haystack runs to lastStart + p. A block of
// starts is screened at once by the pattern's first and last units, and
// only the starts that pass both are compared in full. Nothing outside the
// haystack is read.
template <typename Unit>
[[nodiscard]] const Unit* FindSameWidth(const Unit* first, const Unit* lastStart,
                                        const Unit* pattern, size_t p) {
  const Unit* at = first;
#if defined(__SSE2__)
  constexpr size_t kLanes = 16 / sizeof(Unit);
  const __m128i lead = Broadcast(pattern[0]);
  const __m128i last = Broadcast(pattern[p - 1]);
  for (; lastStart - at >= static_cast<ptrdiff_t>(kLanes) - 1; at += kLanes) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + p - 1));
    auto candidates = static_cast<unsigned>(_mm_movemask_epi8(
        _mm_and_si128(EqualUnits<Unit>(starts, lead), EqualUnits<Unit>(ends, last))));
    while (candidates != 0) {
      const Unit* candidate = at + __builtin_ctz(candidates) / sizeof(Unit);
      if (SameUnits(candidate, pattern, p)) return candidate;
      // A 16-bit unit sets two bits of the mask.
      candidates &= candidates - 1;
      if constexpr (sizeof(Unit) == 2) candidates &= candidates - 1;
    }
  }
#endif
  for (; at <= lastStart; ++at) {
    if (SameUnits(at, pattern, p)) return at;
  }
  return nullptr;
}

}  // namespace kivo::detail
