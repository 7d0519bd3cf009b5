// The set searches, FindText and Find across both storage widths.
#include <optional>
#include <string>

#include "StorageWidths.h"

namespace kivo::test {
namespace {

using SearchingTest = StringTest;

// Passed as a count to search from the start position to the end of the text.
constexpr uint32_t kAll = IString::kToEnd;
// A failed search must store this value, so callers need not depend on what position held before.
constexpr uint32_t kNotFound = 0xFFFFFFFF;

enum class SetOp { kFirstOf, kFirstNotOf, kLastOf, kLastNotOf };

// Lets one table drive all four searches. The set goes in without a length, so it is a
// NUL-terminated 16-bit text, whatever the string's storage width.
HRESULT Apply(IString* string, SetOp op, const char16_t* set, uint32_t start, uint32_t count,
              uint32_t* position) {
  switch (op) {
    case SetOp::kFirstOf:
      return string->FindFirstOf(set, start, count, position);
    case SetOp::kFirstNotOf:
      return string->FindFirstNotOf(set, start, count, position);
    case SetOp::kLastOf:
      return string->FindLastOf(set, start, count, position);
    case SetOp::kLastNotOf:
      return string->FindLastNotOf(set, start, count, position);
  }
  // Rows expect S_OK or S_FALSE, so a SetOp without a case shows up as a failure.
  return E_FAIL;
}

// found counts from the beginning of the text, not from start, and nullopt stands for S_FALSE with
// kNotFound.
struct SetRow {
  SetOp op;
  std::u16string text;
  std::u16string set;
  uint32_t start;
  uint32_t count;
  std::optional<uint32_t> found;
};

TEST_F(SearchingTest, SetSearches) {
  const SetRow rows[] = {
      {SetOp::kFirstOf, u"hello world", u"ow", 0, kAll, 4},
      {SetOp::kFirstOf, u"hello world", u"ow", 5, kAll, 6},
      {SetOp::kFirstOf, u"hello world", u"ow", 0, 4, std::nullopt},
      {SetOp::kFirstOf, u"hello world", u"", 0, kAll, std::nullopt},
      {SetOp::kFirstNotOf, u"hello world", u"", 0, kAll, 0},
      {SetOp::kFirstNotOf, u"hello world", u"", 3, kAll, 3},
      {SetOp::kFirstNotOf, u"  x ", u" ", 0, kAll, 2},
      {SetOp::kFirstNotOf, u"    ", u" ", 0, kAll, std::nullopt},
      {SetOp::kLastOf, u"hello world", u"lo", 0, kAll, 9},
      {SetOp::kLastOf, u"hello world", u"lo", 0, 9, 7},
      {SetOp::kLastOf, u"hello world", u"lo", 4, 1, 4},
      {SetOp::kLastNotOf, u"text  ", u" ", 0, kAll, 3},
      {SetOp::kLastNotOf, u"text  ", u" ", 0, 2, 1},
      {SetOp::kLastNotOf, u"text", u"", 0, kAll, 3},
      // An empty clamped range finds nothing, even for a negated empty set.
      {SetOp::kFirstNotOf, u"text", u"", 4, kAll, std::nullopt},
      {SetOp::kLastNotOf, u"text", u"", 9, 3, std::nullopt},
      {SetOp::kFirstOf, u"", u"a", 0, kAll, std::nullopt},
      // Codes compare across widths; a set character above 255 never
      // matches an 8-bit character and a shared low byte is not a match.
      {SetOp::kFirstOf, u"caf\u00E9", u"\u00E9", 0, kAll, 3},
      {SetOp::kFirstOf, u"caf\u00E9", u"\u0161\u263A", 0, kAll, std::nullopt},
      {SetOp::kFirstNotOf, u"caf\u00E9", u"\u0161\u263A", 0, kAll, 0},
      {SetOp::kFirstOf, u"a\u263Ab", u"\u263A", 0, kAll, 1},
      {SetOp::kFirstOf, u"a\u023Ab\u013A:", u":\u263A", 0, kAll, 4},
      {SetOp::kLastNotOf, u"a\u263A\u263A", u"\u263A", 0, kAll, 0},
      {SetOp::kLastOf, u"\u0100xyz", u"\u0100", 0, kAll, 0},
  };
  for (const SetRow& row : rows) {
    for (Storage storage : StoragesFor(row.text)) {
      SCOPED_TRACE(testing::Message()
                   << "op " << static_cast<int>(row.op) << " in " << StorageName(storage)
                   << ", text length " << row.text.size() << ", start " << row.start);
      IString* string = Make(row.text, storage);
      // A value no row expects, so a search that fails to write its result is noticed.
      uint32_t position = 0xDEAD;
      EXPECT_EQ(Apply(string, row.op, row.set.c_str(), row.start, row.count, &position),
                row.found ? S_OK : S_FALSE);
      EXPECT_EQ(position, row.found.value_or(kNotFound));
    }
  }
}

// widePattern picks the form passed to FindText. Rows with false must hold characters up to 0xFF,
// or ToNarrow would change the pattern. Find takes an object and ignores this flag.
struct TextRow {
  std::u16string text;
  std::u16string pattern;
  bool widePattern;
  uint32_t start;
  uint32_t count;
  std::optional<uint32_t> found;
};

TEST_F(SearchingTest, FindTextAndFind) {
  // A match must lie wholly inside the range. In "xabxxabx" the second "ab" takes indices 5 and 6,
  // so start 4 with count 2 misses it and count 3 finds it at 5. An empty pattern is found at
  // start if the range has at least one character.
  const TextRow rows[] = {
      {u"abcdef", u"", true, 0, kAll, 0},
      {u"abcdef", u"", false, 2, kAll, 2},
      {u"abcdef", u"", false, 6, kAll, std::nullopt},  // empty range
      {u"xabxxabx", u"ab", false, 3, kAll, 5},
      {u"xabxxabx", u"ab", true, 0, kAll, 1},
      {u"xabxxabx", u"ab", true, 4, 2, std::nullopt},  // range shorter than the match
      {u"xabxxabx", u"ab", true, 4, 3, 5},
      {u"xabxxabx", u"abc", false, 0, kAll, std::nullopt},
      {u"abc", u"abcd", false, 0, kAll, std::nullopt},
      {u"caf\u00E9", u"\u00E9", true, 0, kAll, 3},
      {u"caf\u00E9", u"f\u00E9", false, 0, kAll, 2},
      {u"caf\u00E9", u"\u263A", true, 0, kAll, std::nullopt},
      {u"a\u263Ab\u263Ac", u"\u263Ac", true, 0, kAll, 3},
      {u"a\u263Ab\u263Ac", u"bx", false, 0, kAll, std::nullopt},
      {u"\u6100a", u"a", false, 0, kAll, 1},
      {u"not here at all", u"xyz", false, 4, kAll, std::nullopt},
  };
  for (const TextRow& row : rows) {
    for (Storage storage : StoragesFor(row.text)) {
      SCOPED_TRACE(testing::Message() << StorageName(storage) << ", text length " << row.text.size()
                                      << ", " << (row.widePattern ? 16 : 8) << "-bit pattern of "
                                      << row.pattern.size() << ", start " << row.start);
      IString* string = Make(row.text, storage);
      // Kept in a named variable because pattern may point into it during the search below.
      const std::string narrowPattern = ToNarrow(row.pattern);
      const void* pattern =
          row.widePattern ? static_cast<const void*>(row.pattern.c_str()) : narrowPattern.c_str();
      uint32_t position = 0xDEAD;
      EXPECT_EQ(string->FindText(pattern, row.start, row.count, row.widePattern, &position),
                row.found ? S_OK : S_FALSE);
      EXPECT_EQ(position, row.found.value_or(kNotFound));
      // Find must give the same answer as FindText for the row, whichever width the pattern object
      // uses.
      for (Storage patternStorage : StoragesFor(row.pattern)) {
        IString* patternObject = Make(row.pattern, patternStorage);
        // Reset for each search, or the position left by the previous one could hide a missing
        // write.
        position = 0xDEAD;
        EXPECT_EQ(string->Find(patternObject, row.start, row.count, &position),
                  row.found ? S_OK : S_FALSE)
            << "Find with a pattern in " << StorageName(patternStorage);
        EXPECT_EQ(position, row.found.value_or(kNotFound));
      }
    }
  }
}

// Find takes the pattern object's text up to its first 0 character.
TEST_F(SearchingTest, FindStopsAtAZeroInThePattern) {
  IString* string = Make(u"xxabyy", Storage::kNarrow);
  IString* pattern = Make(u"abxzz", Storage::kNarrow);
  // Overwriting the "x" leaves "ab", a 0 and "zz". The five characters as a whole do not occur in
  // the string, so a match at 2 shows that only "ab" was searched for.
  ASSERT_EQ(pattern->SetChar(2, 0), S_OK);
  uint32_t position = 0;
  EXPECT_EQ(string->Find(pattern, 0, kAll, &position), S_OK);
  EXPECT_EQ(position, 2u);
}

}  // namespace
}  // namespace kivo::test
