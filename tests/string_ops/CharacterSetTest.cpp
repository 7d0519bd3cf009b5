// CharacterSet membership for 8-bit and 16-bit characters, plain and negated.
#include <gtest/gtest.h>

#include <string>

#include "strings/CharacterSet.h"

namespace kivo {
namespace {

struct SetRow {
  std::u16string set;
  char16_t character;
  bool member;
};

TEST(CharacterSet, MembershipPlainAndNegated) {
  const SetRow rows[] = {
      {u"", u'a', false},
      {u"abc", u'a', true},
      {u"abc", u'c', true},
      {u"abc", u'd', false},
      {u"abc", u'A', false},
      {u" \t", u'\t', true},
      {u"\u00E9\u00FF", 0xFF, true},
      {u"\u00E9\u00FF", 0x7F, false},
      {u"\u00E9\u00FF", 0x1FF, false},  // shares the low byte of 0xFF
      {u"\u263A", 0x263A, true},
      {u"\u263A", 0x3A, false},  // shares the low byte of 0x263A
      {u"a\u263A", 0x263B, false},
      {u"\u0100", 0x00, false},
  };
  for (const SetRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "character 0x" << std::hex << int{row.character});
    const CharacterSet plain(row.set.c_str(), false);
    const CharacterSet negated(row.set.c_str(), true);
    EXPECT_EQ(plain.Qualifies(row.character), row.member);
    EXPECT_EQ(negated.Qualifies(row.character), !row.member);
    if (row.character < 256) {
      const auto byte = static_cast<uint8_t>(row.character);
      EXPECT_EQ(plain.Qualifies(byte), row.member);
      EXPECT_EQ(negated.Qualifies(byte), !row.member);
    }
  }
}

// 8-bit storage ignores set characters above 255: a set of only those
// characters holds no 8-bit character.
TEST(CharacterSet, HighCharactersNeverMatchBytes) {
  const CharacterSet plain(u"\u0161\u263A", false);
  const CharacterSet negated(u"\u0161\u263A", true);
  for (int c = 0; c < 256; ++c) {
    EXPECT_FALSE(plain.Qualifies(static_cast<uint8_t>(c)));
    EXPECT_TRUE(negated.Qualifies(static_cast<uint8_t>(c)));
  }
}

}  // namespace
}  // namespace kivo
