// FormatSpec and ParseFormatSpec: one '%' specification of Format's grammar.
#pragma once

#include <cstdint>

namespace kivo {

// What the characters after one '%' ask for. The defaults are the values
// before parsing.
struct FormatSpec {
  // The conversion letter, '%', or ' ' when the format ended inside the
  // specification (it then writes nothing).
  char16_t conversion = u' ';
  uint8_t rightAlign = 1;   // 1: pad before the content; 0: after it
  char16_t padChar = u' ';  // '0' or ' '; never '0' when left-aligned
  uint8_t width = 0;        // minimum field width, taken modulo 256
  // Characters consumed after the '%', the NUL included when the format
  // ended. Not cut to 8 bits: a long run of flags must not re-enter the
  // specification as text.
  uint32_t specLength = 0;
};

// Parses the text after a '%': flags '-' and '0' and decimal width runs in
// any order, then one of c C d o s S u x X z, or the format's NUL; "%%"
// is the percent conversion. Returns 0 with `spec` filled in when the text
// forms a valid specification, -1 when it does not.
[[nodiscard]] int ParseFormatSpec(const char16_t* text, FormatSpec& spec);

}  // namespace kivo
