// MeasureFormat: Format's sizing pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "strings/FormatArguments.h"
#include "strings/FormatRecord.h"

namespace kivo {

struct FormatSize {
  // Characters of the result, the NUL not counted; counted in full, so a
  // result too long for a string shows as such.
  size_t length = 0;
  // An argument holds a character that 8-bit storage cannot (C above 255,
  // an S text or a 16-bit z object with a character above 255).
  bool needWide = false;
};

// The exact length of the result of `format` over `arguments`. needWide is
// only worked out when `trackWide` is set (an 8-bit target). The walk is
// kept in `record` for the emitting pass.
[[nodiscard]] FormatSize MeasureFormat(const char16_t* format, FormatArguments& arguments,
                                       bool trackWide, FormatRecord& record);

}  // namespace kivo
