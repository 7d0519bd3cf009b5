// The directive grammar of Format.
#include <gtest/gtest.h>

#include <string>

#include "strings/FormatDirective.h"

namespace kivo {
namespace {

// Runs ParseFormatSpec over a table of texts that follow a '%' and compares the returned code and
// each field of the FormatSpec with the row. A row with result 0 is checked in full, while a row
// with -1 stops at the return code. A separate test feeds a flag run too long for an 8-bit count.
struct SpecCase {
  const char16_t* text;  // what follows the '%'
  int result;
  char16_t conversion = u' ';
  uint8_t rightAlign = 1;
  char16_t padChar = u' ';
  uint8_t width = 0;
  // Characters consumed after the '%', conversion included: "-08x" gives 4. When the text ends
  // early the NUL counts too, so "" gives 1.
  uint32_t specLength = 0;
};

TEST(ParseFormatSpec, ReadsFlagsWidthsAndConversions) {
  // Widths are kept modulo 256: 300 becomes 44, and both 256 and 1000000000000 become 0.
  const SpecCase cases[] = {
      {u"d", 0, u'd', 1, u' ', 0, 1},
      {u"5d", 0, u'd', 1, u' ', 5, 2},
      {u"-08x", 0, u'x', 0, u' ', 8, 4},
      {u"05d", 0, u'd', 1, u'0', 5, 3},
      {u"0-5d", 0, u'd', 0, u' ', 5, 4},
      {u"300d", 0, u'd', 1, u' ', 44, 4},
      {u"256d", 0, u'd', 1, u' ', 0, 4},
      {u"12-3s", 0, u's', 0, u' ', 3, 5},  // a later run replaces an earlier one
      {u"010X", 0, u'X', 1, u'0', 10, 4},  // '0' flag, then the run "10"
      {u"1000000000000u", 0, u'u', 1, u' ', 0, 14},
      {u"%", 0, u'%', 1, u' ', 0, 1},
      {u"%d", 0, u'%', 1, u' ', 0, 1},  // only the second '%' is consumed
      {u"c", 0, u'c', 1, u' ', 0, 1},
      {u"C", 0, u'C', 1, u' ', 0, 1},
      {u"o", 0, u'o', 1, u' ', 0, 1},
      {u"s", 0, u's', 1, u' ', 0, 1},
      {u"S", 0, u'S', 1, u' ', 0, 1},
      {u"u", 0, u'u', 1, u' ', 0, 1},
      {u"X", 0, u'X', 1, u' ', 0, 1},
      {u"z", 0, u'z', 1, u' ', 0, 1},
      {u"dx", 0, u'd', 1, u' ', 0, 1},
      // The format ends inside the directive: empty, the NUL consumed.
      {u"", 0, u' ', 1, u' ', 0, 1},
      {u"-", 0, u' ', 0, u' ', 0, 2},
      {u"12", 0, u' ', 1, u' ', 12, 3},
      // Invalid.
      {u"5%", -1},
      {u"-%d", -1},
      {u"q", -1},
      {u"D", -1},
      {u"ld", -1},
      {u"hd", -1},
      {u"i", -1},
      {u"f", -1},
      {u"p", -1},
      {u"n", -1},
      {u".2d", -1},
      {u"+d", -1},
      {u" d", -1},
      {u"#x", -1},
      {u"*d", -1},
      {u"\u0164", -1},  // low byte 'd' is not 'd'
  };
  for (const SpecCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
    // A new spec for each row, so no field can carry over from the row before.
    FormatSpec spec;
    ASSERT_EQ(ParseFormatSpec(c.text, spec), c.result);
    // Invalid rows leave the other columns at their defaults, which say nothing about spec.
    if (c.result != 0) continue;
    EXPECT_EQ(spec.conversion, c.conversion);
    EXPECT_EQ(spec.rightAlign, c.rightAlign);
    EXPECT_EQ(spec.padChar, c.padChar);
    EXPECT_EQ(spec.width, c.width);
    EXPECT_EQ(spec.specLength, c.specLength);
  }
}

// 300 flags and the 'd' make 301, which an 8-bit length would wrap to 45.
TEST(ParseFormatSpec, ConsumesAFlagRunLongerThan255Characters) {
  const std::u16string text = std::u16string(300, u'-') + u"d";
  FormatSpec spec;
  ASSERT_EQ(ParseFormatSpec(text.c_str(), spec), 0);
  EXPECT_EQ(spec.conversion, u'd');
  EXPECT_EQ(spec.specLength, 301u);
}

}  // namespace
}  // namespace kivo
