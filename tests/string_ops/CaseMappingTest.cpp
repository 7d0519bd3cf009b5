// ChangeCase on both storage widths: the mapping, and a width that never changes.
#include <string>

#include "StorageWidths.h"

namespace kivo::test {
namespace {

using CaseMappingTest = StringTest;

// One mapping to check: upper picks the direction, and expected has as many characters as text.
struct CaseRow {
  std::u16string text;
  bool upper;
  std::u16string expected;
};

TEST_F(CaseMappingTest, MapsEveryCharacterInPlace) {
  // In the first row 0xFF uppers to 0x9F, a code that still fits 8-bit storage. The mapping is not
  // always reversible: 0x178 lowers to 0xFF, which does not go back to 0x178. U+017F, U+0190 and
  // U+0193 stay as they are in both directions.
  const CaseRow rows[] = {
      {u"a\u00E9\u00FF\u00DF\u00F7", true, u"A\u00C9\u009F\u00DF\u00F7"},
      {u"A\u00C9\u009F\u008A", false, u"a\u00E9\u00FF\u009A"},
      {u"Hello, World! 123", true, u"HELLO, WORLD! 123"},
      {u"Hello, World! 123", false, u"hello, world! 123"},
      {u"\u009A\u009C\u009E", true, u"\u008A\u008C\u008E"},
      {u"\u0101\u017A\u0192", true, u"\u0100\u0179\u0191"},
      {u"\u0100\u0179\u0178", false, u"\u0101\u017A\u00FF"},
      {u"\u017F\u0190\u0193\u263A", true, u"\u017F\u0190\u0193\u263A"},
      {u"\u017F\u0190\u0193\u263A", false, u"\u017F\u0190\u0193\u263A"},
      {u"", true, u""},
  };
  for (const CaseRow& row : rows) {
    // Text with a character above 255 cannot be held in 8-bit storage, so the widths tried depend
    // on the row.
    for (Storage storage : StoragesFor(row.text)) {
      SCOPED_TRACE(testing::Message() << StorageName(storage) << (row.upper ? ", upper" : ", lower")
                                      << ", length " << row.text.size());
      IString* string = Make(row.text, storage);
      EXPECT_EQ(string->ChangeCase(row.upper ? 0xFFFFFFFF : 0), S_OK);
      EXPECT_EQ(Contents(string), row.expected);
      // Checked after the change: the string must keep the width it was made with.
      EXPECT_EQ(IsWide(string), storage == Storage::kWide);
    }
  }
}

// 0x178 lowers to 0xFF; the 16-bit string stays 16-bit, though it could now
// be 8-bit.
TEST_F(CaseMappingTest, LoweringToEightBitCodesKeepsSixteenBitStorage) {
  IString* string = Make(u"\u0178", Storage::kWide);
  EXPECT_EQ(string->ChangeCase(0), S_OK);
  EXPECT_EQ(Contents(string), u"\u00FF");
  EXPECT_TRUE(IsWide(string));
}

}  // namespace
}  // namespace kivo::test
