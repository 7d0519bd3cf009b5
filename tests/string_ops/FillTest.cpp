// Fill on both storage widths: lengths, the repeat-to-length form and refusals.
#include <string>

#include "RandomText.h"
#include "StorageWidths.h"

namespace kivo::test {
namespace {

using FillTest = StringTest;

struct FillRow {
  std::u16string initial;
  std::u16string pattern;
  uint32_t repeat;
  HRESULT result;
  std::u16string expected;
};

TEST_F(FillTest, RepeatsThePattern) {
  const FillRow rows[] = {
      {u"", u"abc", 3, S_OK, u"abcabcabc"},
      {u"1234567", u"abc", IString::kToEnd, S_OK, u"abcabca"},
      {u"12", u"abc", IString::kToEnd, S_OK, u"ab"},
      {u"1234567", u"abc", 0, S_OK, u""},
      {u"1234567", u"", 5, S_OK, u""},
      {u"", u"", IString::kToEnd, S_OK, u""},
      // Nothing to write the characters from: refused, unchanged.
      {u"1234567", u"", IString::kToEnd, E_INVALIDARG, u"1234567"},
      {u"ab", u"x\u263A", 2, S_OK, u"x\u263Ax\u263A"},
      {u"ab", u"\u00E9", 1, S_OK, u"\u00E9"},
      {u"ab", u"xy", IString::kMaxLength / 2 + 1, E_OUTOFMEMORY, u"ab"},
      {u"ab", u"x", IString::kMaxLength + 1, E_OUTOFMEMORY, u"ab"},
      // 2 x 0x80000000 wraps to 0 in 32 bits; it is still far too long.
      {u"ab", u"xy", 0x80000000, E_OUTOFMEMORY, u"ab"},
  };
  for (const FillRow& row : rows) {
    for (Storage storage : StoragesFor(row.initial)) {
      SCOPED_TRACE(testing::Message() << StorageName(storage) << ", \"" << ToNarrow(row.initial)
                                      << "\" repeat " << row.repeat);
      IString* string = Make(row.initial, storage);
      EXPECT_EQ(string->Fill(row.pattern.c_str(), row.repeat), row.result);
      ExpectContentsAndWidth(string, storage, row.expected);
    }
  }
}

TEST_F(FillTest, LongestStringIsAllowed) {
  IString* string = Make(u"", Storage::kNarrow);
  EXPECT_EQ(string->Fill(u"abcd", IString::kMaxLength / 4), S_OK);
  EXPECT_EQ(string->GetLength(), IString::kMaxLength);
  EXPECT_EQ(string->GetChar(IString::kMaxLength - 1), uint32_t{u'd'});
}

// A string is created up to 65,535 characters, longer than any edit makes
// one. Filling it takes the new length first and widens only that, so a
// short fill that needs 16-bit storage succeeds.
TEST_F(FillTest, LongerThanTheLongestEditThenWidened) {
  IString* string = Make(std::u16string(0xFFFF, u'a'), Storage::kNarrow);
  EXPECT_EQ(string->Fill(u"\u263A", 3), S_OK);
  ExpectContentsAndWidth(string, Storage::kWide, u"\u263A\u263A\u263A");
}

// The pattern is the string's own 16-bit buffer: it is read as it was.
TEST_F(FillTest, PatternInsideTheStringItself) {
  IString* string = Make(u"ab\u263A", Storage::kWide);
  const void* own = nullptr;
  uint8_t wide = 0;
  ASSERT_EQ(string->GetBuffer(&own, &wide), S_OK);
  EXPECT_EQ(string->Fill(static_cast<const char16_t*>(own), 3), S_OK);
  EXPECT_EQ(Contents(string), u"ab\u263Aab\u263Aab\u263A");
}

// A pattern longer than any string is measured in full: one copy of it is
// too long, and it can still overwrite a string to its length.
TEST_F(FillTest, PatternLongerThanAnyString) {
  const std::u16string pattern = u"xyz" + std::u16string(65536, u'p');
  IString* string = Make(u"abcd", Storage::kNarrow);
  EXPECT_EQ(string->Fill(pattern.c_str(), 1), E_OUTOFMEMORY);
  EXPECT_EQ(Contents(string), u"abcd");
  EXPECT_EQ(string->Fill(pattern.c_str(), IString::kToEnd), S_OK);
  EXPECT_EQ(Contents(string), u"xyzp");
}

}  // namespace
}  // namespace kivo::test
