// CompareChars in its four width forms against a reference ordering.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "RandomText.h"
#include "strings/Comparators.h"

namespace kivo {
namespace {

using test::FitsNarrow;
using test::ToNarrow;

// Every width form that can hold both texts, each giving the same answer.
void ExpectAllForms(const std::u16string& a, const std::u16string& b, uint32_t maxCount,
                    int32_t expected) {
  SCOPED_TRACE(testing::Message() << "sizes " << a.size() << "/" << b.size() << " max "
                                  << maxCount);
  // Lengths are passed explicitly, so a NUL inside a text is compared like any other character and
  // does not end it.
  const auto la = static_cast<uint32_t>(a.size());
  const auto lb = static_cast<uint32_t>(b.size());
  EXPECT_EQ(CompareChars(a.data(), b.data(), la, lb, maxCount), expected) << "16/16";
  if (FitsNarrow(a)) {
    const std::string na = ToNarrow(a);
    EXPECT_EQ(CompareChars(na.data(), b.data(), la, lb, maxCount), expected) << "8/16";
    if (FitsNarrow(b)) {
      const std::string nb = ToNarrow(b);
      EXPECT_EQ(CompareChars(na.data(), nb.data(), la, lb, maxCount), expected) << "8/8";
    }
  }
  // The 8/8 form was covered above, so this branch adds just the form with 16-bit a and 8-bit b.
  if (FitsNarrow(b)) {
    const std::string nb = ToNarrow(b);
    EXPECT_EQ(CompareChars(a.data(), nb.data(), la, lb, maxCount), expected) << "16/8";
  }
}

// The expected sign is that of a against b. A maxCount with its top bit set means no maximum.
struct CompareRow {
  std::u16string a;
  std::u16string b;
  uint32_t maxCount;
  int32_t expected;
};

TEST(Comparators, Cases) {
  const std::u16string longA = u"abcdefghijklmnopqrstuvwxyz";
  std::u16string longB = longA;
  // Puts the difference at index 9, past the first eight characters. 'J' is 0x4A and 'j' is 0x6A,
  // so longA is the greater. A maximum of 9 stops just before the difference and gives 0, while 10
  // includes it and gives 1.
  longB[9] = u'J';
  const CompareRow rows[] = {
      {u"ab", u"abc", 0xFFFFFFFF, -1},
      {u"ab", u"abc", 3, -1},
      {u"ab", u"abc", 2, 0},
      {u"ab", u"abc", 0, 0},
      {u"abc", u"ab", 0xFFFFFFFF, 1},
      {u"abc", u"ab", 0x80000000, 1},  // negative: no maximum
      {u"", u"", 0xFFFFFFFF, 0},
      {u"", u"a", 0xFFFFFFFF, -1},
      {u"\u00E9", u"\u00E9", 0xFFFFFFFF, 0},
      {u"\u00E9", u"\u0100", 0xFFFFFFFF, -1},
      {u"\u00E9", u"A", 0xFFFFFFFF, 1},  // unsigned codes, not signed bytes
      {u"\u0080", u"\u007F", 0xFFFFFFFF, 1},
      {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), 0xFFFFFFFF, -1},
      {longA, longB, 0xFFFFFFFF, 1},
      {longA, longB, 9, 0},
      {longA, longB, 10, 1},
      {u"\u0100\u0001", u"\u0001\u0100", 0xFFFFFFFF, 1},  // low byte of the first unit decides
      {u"aaaaaaaa\u0101", u"aaaaaaaa\u0201", 0xFFFFFFFF, -1},
  };
  for (const CompareRow& row : rows) ExpectAllForms(row.a, row.b, row.maxCount, row.expected);
}

// States the expected ordering with the standard library: cut both texts to the maximum if it
// applies, compare code by code, then let the length decide.
int32_t ReferenceCompare(const std::u16string& a, const std::u16string& b, uint32_t maxCount) {
  std::u16string_view va = a;
  std::u16string_view vb = b;
  // A maximum applies when it is not negative as a signed number and lies within the shorter text.
  // For "ab" and "abc", 2 cuts both to "ab" and gives 0, while 3 is past the end of "ab", so the
  // lengths count and the result is -1.
  if (static_cast<int32_t>(maxCount) >= 0 && maxCount <= std::min(a.size(), b.size())) {
    va = va.substr(0, maxCount);
    vb = vb.substr(0, maxCount);
  }
  const int r = va.compare(vb);
  // compare promises only a sign, so it is reduced to the exact -1, 0 or 1 that CompareChars
  // returns.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

TEST(Comparators, AgreeWithReferenceOnRandomTexts) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(20261222);
  std::uniform_int_distribution<size_t> size(0, 40);
  for (int round = 0; round < 3000; ++round) {
    // Even rounds take the changed character from the narrow alphabet, so the 8-bit forms are
    // exercised; odd rounds use the wide one.
    const std::u16string& alphabet = round % 2 == 0 ? test::kNarrowAlphabet : test::kWideAlphabet;
    std::u16string a = test::RandomText(random, size(random), u"ab");
    std::u16string b = a;
    // Mostly near-equal texts: one changed character, or a cut.
    if (!b.empty() && round % 3 != 0) b[random() % b.size()] = alphabet[random() % alphabet.size()];
    // The + 1 allows the full length as well as 0, and avoids a remainder by zero when b is empty.
    if (round % 5 == 0) b.resize(random() % (b.size() + 1));
    // Texts have at most 40 characters and the maximum goes up to 44, so maximums beyond the end
    // are tried too.
    const uint32_t maxCounts[] = {0xFFFFFFFF, static_cast<uint32_t>(random() % 45)};
    for (uint32_t maxCount : maxCounts) {
      ExpectAllForms(a, b, maxCount, ReferenceCompare(a, b, maxCount));
    }
  }
}

}  // namespace
}  // namespace kivo
