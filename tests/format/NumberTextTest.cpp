// Digit counters and number field writers, both output widths.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "strings/NumberText.h"

namespace kivo {
namespace {

// Digits by repeated division, the obvious way.
uint16_t NaiveDigits(uint32_t value, uint32_t base) {
  // Starts at 1 because zero still prints one digit. For 100 in base 10 the quotients are 10, 1
  // and 0, so the loop adds two and the result is 3.
  uint16_t digits = 1;
  while ((value /= base) != 0) ++digits;
  return digits;
}

TEST(DigitCounters, AgreeWithRepeatedDivisionAroundEveryPowerOfTheBase) {
  std::vector<uint32_t> values = {0, 0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u};
  // The 64-bit power lets the loop end: after 0x80000000 it reaches 0x100000000, where a 32-bit
  // value would wrap to 0 and loop forever. Powers of 8 and 16 are powers of 2 as well, so this
  // loop also covers the octal and hex boundaries.
  for (uint64_t power = 1; power <= 0xFFFFFFFFu; power *= 2) {
    for (int64_t delta = -1; delta <= 1; ++delta) values.push_back(uint32_t(power + delta));
  }
  for (uint64_t power = 1; power <= 0xFFFFFFFFu; power *= 10) {
    for (int64_t delta = -1; delta <= 1; ++delta) values.push_back(uint32_t(power + delta));
  }
  std::mt19937 random(7);
  // The random shift spreads the values over all magnitudes; unshifted ones would nearly all have
  // nine or ten decimal digits.
  for (int i = 0; i < 10000; ++i) values.push_back(random() >> (random() % 32));

  for (uint32_t value : values) {
    SCOPED_TRACE(value);
    EXPECT_EQ(CountUnsignedDigits(value), NaiveDigits(value, 10));
    EXPECT_EQ(CountOctalDigits(value), NaiveDigits(value, 8));
    EXPECT_EQ(CountHexDigits(value), NaiveDigits(value, 16));
    const auto asSigned = static_cast<int32_t>(value);
    // Unsigned subtraction gives the magnitude without negating a signed value, which would
    // overflow for INT32_MIN. 0x80000000 stays 2147483648, whose ten digits and the sign make 11.
    const uint32_t magnitude = asSigned < 0 ? 0u - value : value;
    EXPECT_EQ(CountSignedDigits(asSigned), NaiveDigits(magnitude, 10) + (asSigned < 0 ? 1 : 0));
  }
}

TEST(DigitCounters, Extremes) {
  EXPECT_EQ(CountUnsignedDigits(0), 1);
  EXPECT_EQ(CountOctalDigits(0), 1);
  EXPECT_EQ(CountHexDigits(0), 1);
  EXPECT_EQ(CountSignedDigits(0), 1);
  EXPECT_EQ(CountUnsignedDigits(0xFFFFFFFFu), 10);
  EXPECT_EQ(CountOctalDigits(0xFFFFFFFFu), 11);
  EXPECT_EQ(CountHexDigits(0xFFFFFFFFu), 8);
  EXPECT_EQ(CountSignedDigits(std::numeric_limits<int32_t>::min()), 11);
  EXPECT_EQ(CountSignedDigits(-1), 2);
}

// The random test casts random() % 5 to this type, so the values must stay contiguous from 0 and
// that 5 must follow the number of writers.
enum class Writer { kSigned, kUnsigned, kOctal, kLowerHex, kUpperHex };

// The value is held as raw 32 bits and reinterpreted as int32_t for kSigned. A null expected is
// not an empty field: the table test replaces it with its 255-wide text, and the random test
// doesn't read it.
struct NumberCase {
  Writer writer;
  uint32_t value;
  uint8_t rightAlign;
  uint8_t width;
  char16_t padChar;
  const char* expected;
};

// Writes into a guarded buffer and checks that exactly the expected
// characters were written and nothing around them.
template <typename Char>
std::u16string Write(const NumberCase& c) {
  constexpr Char kGuard = static_cast<Char>(0x5A);
  // Leaves 292 characters after the 8 leading guards, enough for the largest uint8_t width of 255
  // with guards still behind it.
  Char buffer[300];
  std::fill(std::begin(buffer), std::end(buffer), kGuard);
  Char* const start = buffer + 8;
  // The writers advance this cursor past what they write, so start to cursor is the field and its
  // length needs no terminator.
  Char* cursor = start;
  switch (c.writer) {
    case Writer::kSigned:
      WriteSigned(cursor, static_cast<int32_t>(c.value), c.rightAlign, c.width, c.padChar);
      break;
    case Writer::kUnsigned:
      WriteUnsigned(cursor, c.value, c.rightAlign, c.width, c.padChar);
      break;
    case Writer::kOctal:
      WriteOctal(cursor, c.value, c.rightAlign, c.width, c.padChar);
      break;
    case Writer::kLowerHex:
      WriteHex(cursor, c.value, c.rightAlign, c.width, c.padChar, false);
      break;
    case Writer::kUpperHex:
      WriteHex(cursor, c.value, c.rightAlign, c.width, c.padChar, true);
      break;
  }
  for (Char* p = buffer; p < start; ++p) EXPECT_EQ(*p, kGuard) << "written before the field";
  // Starting at the cursor also catches a writer that stores more characters than it advances
  // over.
  for (Char* p = cursor; p < std::end(buffer); ++p) EXPECT_EQ(*p, kGuard) << "written after it";
  std::u16string text;
  for (Char* p = start; p < cursor; ++p)
    text.push_back(static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(*p)));
  return text;
}

// A plain cast is enough because the expected texts are ASCII; a char above 0x7F could be
// sign-extended here.
std::u16string Widened(const char* text) {
  std::u16string wide;
  for (; *text != 0; ++text) wide.push_back(static_cast<char16_t>(*text));
  return wide;
}

TEST(NumberWriters, WriteTheFieldInBothWidths) {
  const NumberCase cases[] = {
      {Writer::kSigned, 0, 1, 0, u' ', "0"},
      {Writer::kUnsigned, 0, 1, 0, u' ', "0"},
      {Writer::kOctal, 0, 1, 0, u' ', "0"},
      {Writer::kLowerHex, 0, 1, 0, u' ', "0"},
      {Writer::kSigned, 0x80000000u, 1, 0, u' ', "-2147483648"},
      {Writer::kSigned, 0x7FFFFFFFu, 1, 0, u' ', "2147483647"},
      {Writer::kSigned, 0xFFFFFFFFu, 1, 0, u' ', "-1"},
      {Writer::kUnsigned, 0xFFFFFFFFu, 1, 0, u' ', "4294967295"},
      {Writer::kOctal, 0xFFFFFFFFu, 1, 0, u' ', "37777777777"},
      {Writer::kLowerHex, 0xFFFFFFFFu, 1, 0, u' ', "ffffffff"},
      {Writer::kUpperHex, 0xFFFFFFFFu, 1, 0, u' ', "FFFFFFFF"},
      {Writer::kLowerHex, 255, 1, 0, u' ', "ff"},
      {Writer::kUpperHex, 0xABC, 1, 0, u' ', "ABC"},
      {Writer::kUnsigned, 1234567890, 1, 0, u' ', "1234567890"},
      {Writer::kUnsigned, 1000000000, 1, 0, u' ', "1000000000"},
      {Writer::kOctal, 8, 1, 0, u' ', "10"},
      {Writer::kUnsigned, 10, 1, 0, u' ', "10"},
      {Writer::kUnsigned, 99, 1, 0, u' ', "99"},
      {Writer::kUnsigned, 100, 1, 0, u' ', "100"},
      {Writer::kSigned, uint32_t(-42), 1, 5, u' ', "  -42"},
      {Writer::kSigned, uint32_t(-42), 1, 5, u'0', "00-42"},
      {Writer::kSigned, uint32_t(-42), 0, 5, u' ', "-42  "},
      {Writer::kUnsigned, 123456, 1, 3, u' ', "123456"},
      {Writer::kUnsigned, 123456, 0, 6, u' ', "123456"},
      {Writer::kLowerHex, 0xBEEF, 1, 8, u'0', "0000beef"},
      {Writer::kOctal, 7, 0, 3, u' ', "7  "},
      {Writer::kUnsigned, 7, 1, 255, u' ', nullptr},  // checked below: 254 spaces then '7'
  };
  for (const NumberCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "value " << c.value << " width " << int(c.width));
    // The null row has width 255 and one digit, hence 254 spaces before the 7.
    std::u16string expected =
        c.expected != nullptr ? Widened(c.expected) : std::u16string(254, u' ') + u"7";
    EXPECT_EQ(Write<char>(c), expected);
    EXPECT_EQ(Write<char16_t>(c), expected);
  }
}

TEST(NumberWriters, EmitExactlyTheCountedWidthForRandomFields) {
  std::mt19937 random(11);
  for (int i = 0; i < 20000; ++i) {
    // Braced initializers are evaluated left to right, so the fixed seed gives the same cases on
    // each run. Widths of 0 to 19 against at most 11 characters give both padded fields and ones
    // wider than their width.
    const NumberCase c{static_cast<Writer>(random() % 5),  static_cast<uint32_t>(random()),
                       static_cast<uint8_t>(random() % 2), static_cast<uint8_t>(random() % 20),
                       random() % 2 ? u'0' : u' ',         nullptr};
    uint16_t counted = 0;
    switch (c.writer) {
      case Writer::kSigned:
        counted = CountSignedDigits(static_cast<int32_t>(c.value));
        break;
      case Writer::kUnsigned:
        counted = CountUnsignedDigits(c.value);
        break;
      case Writer::kOctal:
        counted = CountOctalDigits(c.value);
        break;
      // Both hex writers land here, since letter case doesn't change the digit count.
      default:
        counted = CountHexDigits(c.value);
        break;
    }
    const std::u16string narrow = Write<char>(c);
    // The width is a minimum: 123456 in a width of 3 still takes six characters.
    EXPECT_EQ(narrow.size(), std::max<size_t>(c.width, counted));
    EXPECT_EQ(Write<char16_t>(c), narrow);
  }
}

TEST(FieldPad, PadsBeforeOrAfterTheContentAndNeverCuts) {
  struct Case {
    uint8_t rightAlign;
    uint8_t width;
    const char* content;
    const char* expected;
  } cases[] = {
      {1, 3, "A", "..A"}, {0, 3, "A", "A.."}, {1, 2, "ABCD", "ABCD"},
      {0, 0, "", ""},     {1, 4, "", "...."}, {0, 4, "AB", "AB.."},
  };
  for (const Case& c : cases) {
    char buffer[16] = {};
    char* cursor = buffer;
    const auto length = static_cast<uint16_t>(std::strlen(c.content));
    {
      // The inner scope matters: padding after the content can only be written when pad is
      // destroyed, so the cursor is final only past the closing brace. The content length is
      // passed up front, and the content itself is written through the same cursor while pad
      // lives.
      CFieldPad<char> pad(cursor, c.rightAlign, c.width, length, u'.');
      for (const char* p = c.content; *p != 0; ++p) *cursor++ = *p;
    }
    EXPECT_EQ(std::string(buffer, cursor), c.expected);
  }
}

TEST(Padding, EightBitOutputKeepsTheLowByteOfThePadCharacter) {
  char narrow[4] = {};
  char* cursor = narrow;
  WritePadding(cursor, 3, u'\u0130');  // low byte 0x30, '0'
  EXPECT_EQ(std::string(narrow, cursor), "000");
  char16_t wide[4] = {};
  char16_t* wideCursor = wide;
  // The same pad character is kept whole in 16-bit output, so the two widths differ for pad
  // characters above 0xFF.
  WritePadding(wideCursor, 2, u'\u0130');
  EXPECT_EQ(std::u16string(wide, wideCursor), u"\u0130\u0130");
}

}  // namespace
}  // namespace kivo
