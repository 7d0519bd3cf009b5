// ClampRange: keeps a (start, count) range inside a string or text.
#pragma once

#include <cstdint>

#include "kivo/IString.h"

namespace kivo {

// A start beyond the end gives an empty range at the end; a count that runs
// past the end (or IString::kToEnd) is cut there.
constexpr void ClampRange(uint32_t length, uint32_t& start, uint32_t& count) {
  if (start > length) start = length;
  if (count == IString::kToEnd || start + count > length) count = length - start;
  if (static_cast<int32_t>(count) < 0) count = 0;
}

}  // namespace kivo
