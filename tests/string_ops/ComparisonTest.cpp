// Compare between string objects of both storage widths.
#include <string>

#include "StorageWidths.h"

namespace kivo::test {
namespace {

using ComparisonTest = StringTest;

// The expected sign is that of a against b; the test derives the opposite direction from it.
struct CompareRow {
  std::u16string a;
  std::u16string b;
  uint32_t maxCount;
  int32_t expected;
};

TEST_F(ComparisonTest, OrdersByUnsignedCodesAcrossWidths) {
  const CompareRow rows[] = {
      {u"ab", u"abc", IString::kToEnd, -1},
      {u"ab", u"abc", 3, -1},
      {u"ab", u"abc", 2, 0},
      {u"ab", u"abc", 0, 0},
      {u"abc", u"ab", IString::kToEnd, 1},
      {u"abc", u"ab", 7, 1},
      {u"\u00E9", u"\u00E9", 0xFFFFFFFF, 0},
      {u"\u00E9", u"\u0100", 0xFFFFFFFF, -1},
      {u"\u00E9", u"z", 0xFFFFFFFF, 1},
      {u"", u"", 0, 0},
      {u"b", u"a\u263A", 0xFFFFFFFF, 1},
  };
  // Each row runs in every pairing of storages that can hold its texts, since the result must
  // depend on the characters and not on their width.
  for (const CompareRow& row : rows) {
    for (Storage first : StoragesFor(row.a)) {
      for (Storage second : StoragesFor(row.b)) {
        SCOPED_TRACE(testing::Message() << StorageName(first) << " with " << StorageName(second)
                                        << ", max " << row.maxCount);
        IString* a = Make(row.a, first);
        IString* b = Make(row.b, second);
        EXPECT_EQ(a->Compare(b, row.maxCount), row.expected);
        // Swapping the operands must flip the sign, and 0 stays 0.
        EXPECT_EQ(b->Compare(a, row.maxCount), -row.expected);
      }
    }
  }
}

// A null other ranks as an empty string: equal to an empty one and below a full one. The maximum
// does not soften this, as "x" against null gives 1 even with a maximum of 0, where two real
// strings would compare equal.
TEST_F(ComparisonTest, NullOtherAndSelf) {
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    IString* empty = Make(u"", storage);
    IString* full = Make(u"x", storage);
    EXPECT_EQ(empty->Compare(nullptr, IString::kToEnd), 0);
    EXPECT_EQ(empty->Compare(nullptr, 5), 0);
    EXPECT_EQ(full->Compare(nullptr, IString::kToEnd), 1);
    EXPECT_EQ(full->Compare(nullptr, 0), 1);
    EXPECT_EQ(full->Compare(full, IString::kToEnd), 0);
  }
}

}  // namespace
}  // namespace kivo::test
