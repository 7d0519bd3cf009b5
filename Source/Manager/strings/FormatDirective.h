// FormatSpec and ParseFormatSpec: one '%' directive of Format's grammar.
#pragma once

#include <cstdint>

namespace kivo {

// What the characters after one '%' ask for. The defaults are the values
// before parsing.
struct FormatSpec {
  // The conversion letter, '%', or ' ' when the format ended inside the
  // directive (it then writes nothing).
  char16_t conversion = u' ';
  uint8_t rightAlign = 1;   // 1: pad before the content; 0: after it
  char16_t padChar = u' ';  // '0' or ' '; never '0' when left-aligned
  uint8_t width = 0;        // minimum field width, taken modulo 256
  // Characters consumed after the '%', the NUL included when the format
  // ended. Not cut to 8 bits: a long run of flags must not re-enter the
  // directive as text.
  uint32_t specLength = 0;
};

// Parses the text after a '%': flags '-' and '0' and decimal width runs in
// any order, then one of c C d o s S u x X z, or the format's NUL; "%%"
// is the percent conversion. Returns 0 with `spec` filled in when the text
// forms a valid directive, -1 when it does not.
// Inline: the walk calls it for every '%' of both passes.
[[nodiscard]] inline int ParseFormatSpec(const char16_t* text, FormatSpec& spec) {
  spec = FormatSpec{};
  if (text[0] == u'%') {
    spec.conversion = u'%';
    spec.specLength = 1;
    return 0;
  }
  uint32_t i = 0;
  for (;;) {
    const char16_t c = text[i];
    switch (c) {
      case u'-':
        spec.rightAlign = 0;
        ++i;
        continue;
      case u'0':
        spec.padChar = u'0';
        ++i;
        continue;
      case u'1':
      case u'2':
      case u'3':
      case u'4':
      case u'5':
      case u'6':
      case u'7':
      case u'8':
      case u'9': {
        // The field is 8 bits: the run's value is kept modulo 256 as it grows.
        uint8_t width = 0;
        while (text[i] >= u'0' && text[i] <= u'9') {
          width = static_cast<uint8_t>(width * 10 + (text[i] - u'0'));
          ++i;
        }
        spec.width = width;
        continue;
      }
      case u'c':
      case u'C':
      case u'd':
      case u'o':
      case u's':
      case u'S':
      case u'u':
      case u'x':
      case u'X':
      case u'z':
        spec.conversion = c;
        break;
      case 0:
        spec.conversion = u' ';
        break;
      default:
        return -1;
    }
    break;
  }
  spec.specLength = i + 1;
  if (spec.rightAlign == 0) spec.padChar = u' ';
  return 0;
}

}  // namespace kivo
