// CopyChars in its four width forms: zero extension, the low byte kept, the end returned.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "strings/CopyChars.h"

namespace kivo {
namespace {

// Checks a character copy between 8-bit and 16-bit buffers in its four pairings of widths. Each
// call returns the position just past the last unit written, so copies can be chained. No NUL is
// added; the count alone decides how much is copied.
TEST(CopyCharsTest, SameWidthCopiesEveryUnit) {
  const std::u16string wide = u"a\u00E9\u263A";
  std::array<char16_t, 4> wideOut{};
  EXPECT_EQ(CopyChars(wideOut.data(), wide.data(), wide.size()), wideOut.data() + 3);
  EXPECT_EQ(std::u16string(wideOut.data(), 3), wide);

  const std::string narrow = "a\xE9z";
  std::array<char, 4> narrowOut{};
  EXPECT_EQ(CopyChars(narrowOut.data(), narrow.data(), narrow.size()), narrowOut.data() + 3);
  EXPECT_EQ(std::string(narrowOut.data(), 3), narrow);
}

// These bytes are negative where char is signed. Widening them directly would give 0xFFE9 in place
// of 0x00E9.
TEST(CopyCharsTest, NarrowIntoWideZeroExtends) {
  const std::string narrow = "\xE9\xFF\x80";
  std::array<char16_t, 3> out{};
  EXPECT_EQ(CopyChars(out.data(), narrow.data(), narrow.size()), out.data() + 3);
  EXPECT_EQ(std::u16string(out.data(), 3), u"\u00E9\u00FF\u0080");
}

// U+0141 loses its high byte and becomes 0x41, 'A'. The copy does not report the loss, so a caller
// that cares has to check beforehand.
TEST(CopyCharsTest, WideIntoNarrowKeepsTheLowByte) {
  const std::u16string wide = u"\u00E9\u0141z";
  std::array<char, 3> out{};
  EXPECT_EQ(CopyChars(out.data(), wide.data(), wide.size()), out.data() + 3);
  // The literal is split because 'A' is a hex digit and would be read as part of the \xE9 escape.
  EXPECT_EQ(std::string(out.data(), 3), std::string("\xE9") + "Az");
}

// With a count of 0 the source may be null, and the returned end is the start of the destination.
TEST(CopyCharsTest, NothingToCopyLeavesTheDestination) {
  std::array<char, 2> out{'#', '#'};
  const char* source = nullptr;
  EXPECT_EQ(CopyChars(out.data(), source, 0), out.data());
  EXPECT_EQ(out[0], '#');
}

}  // namespace
}  // namespace kivo
