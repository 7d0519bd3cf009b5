// ParseFormatSpec: the specification grammar of Format.
#include "strings/FormatSpec.h"

namespace kivo {

namespace {

// Parses one directive in a single left-to-right scan: flags and widths loop back for more, a
// conversion letter or the format's NUL ends it.
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

int ParseFormatSpec(const char16_t* text, FormatSpec& spec) {
  spec = FormatSpec{};
  // Accepted only as the very first character: in "%5%" the second '%' reaches the default case
  // and fails.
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
      // Only a zero outside a width run is a flag: "010d" sets zero padding and width 10, "10d"
      // just the width.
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
        while (IsDigit(text[i])) {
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
  // Waits for the end of the scan because flags come in any order: "-05d" and "0-5d" both pad with
  // spaces.
  if (spec.rightAlign == 0) spec.padChar = u' ';
  return 0;
}

}  // namespace kivo
