// FindSubstring in its four width forms against std::u16string::find.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "RandomText.h"
#include "strings/SubstringMatcher.h"

namespace kivo {
namespace {

using test::FitsNarrow;
using test::ToNarrow;

// Reports the offset of the first match, or nullopt on a miss, and checks on the way that a miss
// leaves the caller's offset alone.
template <typename H, typename P>
std::optional<uint32_t> Match(const std::basic_string<H>& hay,
                              const std::basic_string<P>& pattern) {
  // 0xDEAD is 57,005, far beyond the haystacks of under 60 characters searched here, so it can't
  // be mistaken for a real offset.
  uint32_t offset = 0xDEAD;
  if (!FindSubstring(hay.data(), hay.data() + hay.size(), pattern.data(),
                     pattern.data() + pattern.size(), offset)) {
    EXPECT_EQ(offset, 0xDEADu) << "offset written without a match";
    return std::nullopt;
  }
  return offset;
}

// Every width form that can hold the haystack; a 16-bit pattern that cannot
// be narrowed is still searched for in 8-bit characters and never found.
void ExpectAllForms(const std::u16string& hay, const std::u16string& pattern,
                    std::optional<uint32_t> expected) {
  SCOPED_TRACE(testing::Message() << "hay size " << hay.size() << ", pattern size "
                                  << pattern.size());
  EXPECT_EQ(Match(hay, pattern), expected) << "16 in 16";
  // The row with hay U+00E9 and pattern U+0100 shows the choice of forms: the pattern can't be
  // narrowed but the hay can, so only 16 in 16 and 16 in 8 run.
  if (FitsNarrow(pattern)) {
    EXPECT_EQ(Match(hay, ToNarrow(pattern)), expected) << "8 in 16";
  }
  if (FitsNarrow(hay)) {
    const std::string narrowHay = ToNarrow(hay);
    EXPECT_EQ(Match(narrowHay, pattern), expected) << "16 in 8";
    if (FitsNarrow(pattern)) {
      EXPECT_EQ(Match(narrowHay, ToNarrow(pattern)), expected) << "8 in 8";
    }
  }
}

// An empty pattern is found at 0 by find, even in an empty text, which is also what the first two
// rows of Cases ask of FindSubstring.
std::optional<uint32_t> Reference(const std::u16string& hay, const std::u16string& pattern) {
  const size_t at = hay.find(pattern);
  if (at == std::u16string::npos) return std::nullopt;
  return static_cast<uint32_t>(at);
}

struct MatchRow {
  std::u16string hay;
  std::u16string pattern;
  std::optional<uint32_t> expected;
};

TEST(SubstringMatcher, Cases) {
  // In "aaab" the pattern "aab" fails on its third character at offset 0, and the search has to go
  // on at 1, not behind the characters already compared. U+6161 holds the bytes of an 8-bit "aa"
  // and the low byte of U+0161 is 0x61, yet neither may match.
  const MatchRow rows[] = {
      {u"abc", u"", 0},
      {u"", u"", 0},
      {u"", u"a", std::nullopt},
      {u"ab", u"abc", std::nullopt},
      {u"xabyab", u"ab", 1},
      {u"aaab", u"aab", 1},
      {u"abc", u"c", 2},
      {u"abc", u"bc", 1},
      {u"caf\u00E9", u"\u00E9", 3},
      {u"\u00E9", u"\u0100", std::nullopt},
      {u"a\u263Ab", u"\u263Ab", 1},
      {std::u16string(u"a\0b", 3), std::u16string(u"\0b", 2), 1},
      // The byte 0x61 as the high byte of 0x6100 is not the character 0x61.
      {u"\u6100\u0061", u"a", 1},
      {u"\u6161\u0061\u0061", u"aa", 1},
      {u"\u0161a", u"a", 1},
      {u"\u0100\u0200\u0100", u"\u0100", 0},
      {u"\u0200\u0100", u"\u0100", 1},
  };
  for (const MatchRow& row : rows) ExpectAllForms(row.hay, row.pattern, row.expected);
}

TEST(SubstringMatcher, AgreesWithReferenceOnRandomTexts) {
  // The fixed seed gives the same texts on every run, so a failing round can be repeated.
  std::mt19937 random(7);
  for (int round = 0; round < 4000; ++round) {
    const std::u16string& alphabet = round % 2 == 0 ? test::kNarrowAlphabet : test::kWideAlphabet;
    const std::u16string hay = test::RandomText(random, random() % 60, alphabet.substr(0, 4));
    std::u16string pattern;
    // Two rounds in three cut the pattern out of the text, since patterns drawn independently
    // would seldom match once they are longer than a few characters.
    if (!hay.empty() && round % 3 != 0) {
      const size_t from = random() % hay.size();
      // from lies below the size, so substr returns at least one character, and fewer than asked
      // for near the end. The modulo by pattern.size() in the next step relies on that.
      pattern = hay.substr(from, 1 + random() % 5);
      if (round % 4 == 0) pattern[random() % pattern.size()] = alphabet[random() % alphabet.size()];
    } else {
      // A length of 0 to 3 brings in the empty pattern, which the other branch can't produce.
      pattern = test::RandomText(random, random() % 4, alphabet);
    }
    ExpectAllForms(hay, pattern, Reference(hay, pattern));
  }
}

// Long enough for the block-at-a-time screen; each text sits in a block of
// exactly its size, so that a read past either end is caught by the
// sanitizers.
template <typename Unit>
std::optional<uint32_t> MatchInExactBlock(const std::u16string& hay,
                                          const std::u16string& pattern) {
  // A vector has no terminator behind its last element, as a std::basic_string has, so reading one
  // unit too many isn't hidden by a valid NUL. With char as the unit only the low 8 bits of each
  // character survive, which is why the caller picks char for the narrow alphabet alone.
  const std::vector<Unit> hayUnits(hay.begin(), hay.end());
  const std::vector<Unit> patternUnits(pattern.begin(), pattern.end());
  uint32_t offset = 0;
  if (!FindSubstring(hayUnits.data(), hayUnits.data() + hayUnits.size(), patternUnits.data(),
                     patternUnits.data() + patternUnits.size(), offset)) {
    return std::nullopt;
  }
  return offset;
}

TEST(SubstringMatcher, LongTextsAndPatternsAgreeWithReference) {
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    const bool narrow = round % 2 == 0;
    // Two to four distinct characters make long partial matches frequent, so candidates that pass
    // a first look often fail later.
    const std::u16string alphabet =
        (narrow ? test::kNarrowAlphabet : test::kWideAlphabet).substr(0, 2 + round % 3);
    const std::u16string hay = test::RandomText(random, 1 + random() % 300, alphabet);
    const size_t length = 1 + random() % 40;
    // Mostly a piece of the text's end, where the screen's last block lies.
    const size_t from = round % 5 == 0 ? random() % hay.size()
                                       : hay.size() - std::min(hay.size(), length + random() % 3);
    std::u16string pattern = hay.substr(from, length);
    // from is below the text's size, so the pattern isn't empty and back() is valid. A changed
    // last character makes a near miss that differs only at its end, unless the same character is
    // drawn or the new pattern occurs elsewhere; Reference decides which.
    if (round % 7 == 0) pattern.back() = alphabet[random() % alphabet.size()];
    const std::optional<uint32_t> expected = Reference(hay, pattern);
    SCOPED_TRACE(testing::Message() << "hay " << hay.size() << ", pattern " << pattern.size());
    // Text and pattern share one width here; the mixed forms are covered by ExpectAllForms.
    if (narrow) {
      EXPECT_EQ(MatchInExactBlock<char>(hay, pattern), expected);
    } else {
      EXPECT_EQ(MatchInExactBlock<char16_t>(hay, pattern), expected);
    }
  }
}

}  // namespace
}  // namespace kivo
