// ClampRange: keeps a (start, count) range inside a string or text.
#pragma once

#include <cstdint>

#include "kivo/IString.h"

namespace kivo {

// A start beyond the end gives an empty range at the end; a count that runs
// past the end (or IString::kToEnd) is cut there. A count so large that
// start + count wraps past 2^32 gives an empty range instead: the wrapped
// sum lies within the length, and the count, at or above 2^31, is taken as
// negative. A caller that wants such a count cut at the end passes kToEnd.
constexpr void ClampRange(uint32_t length, uint32_t& start, uint32_t& count) {
  if (start > length) start = length;
  if (count == IString::kToEnd || start + count > length) count = length - start;
  if (static_cast<int32_t>(count) < 0) count = 0;
}

}  // namespace kivo
