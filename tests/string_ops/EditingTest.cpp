// The eleven edit entries across both storage widths, with object and text sources.
#include <optional>
#include <string>

#include "RandomText.h"
#include "StorageWidths.h"

namespace kivo::test {
namespace {

using EditingTest = StringTest;

// As a count, this selects all characters from the start position to the end, so a row need not
// know its source's length.
constexpr uint32_t kAll = IString::kToEnd;

// The trace prints these as numbers, so their order matters when reading a failure: "op 3" is an
// insert and "op 5" a replace.
enum class Op { kAssign, kPrepend, kAppend, kInsert, kRemove, kReplace };

// One edit and its outcome. position and count select a range of the edited string, sourceStart
// and sourceCount a range of the source. Assign, Prepend and Append take no position or count, so
// their rows hold 0 there. In each S_FALSE row expected equals initial, because a refused edit
// leaves the string as it was.
struct ObjectEditRow {
  Op op;
  std::u16string initial;
  uint32_t position;
  uint32_t count;
  std::optional<std::u16string> source;  // nullopt: a null source
  uint32_t sourceStart;
  uint32_t sourceCount;
  HRESULT result;
  std::u16string expected;
};

// Turns a row into the matching IString call. Remove takes no source, so its rows leave that part
// null and zero.
HRESULT Apply(IString* string, const ObjectEditRow& row, IString* source) {
  switch (row.op) {
    case Op::kAssign:
      return string->Assign(source, row.sourceStart, row.sourceCount);
    case Op::kPrepend:
      return string->Prepend(source, row.sourceStart, row.sourceCount);
    case Op::kAppend:
      return string->Append(source, row.sourceStart, row.sourceCount);
    case Op::kInsert:
      return string->Insert(row.position, source, row.sourceStart, row.sourceCount);
    case Op::kRemove:
      return string->Remove(row.position, row.count);
    case Op::kReplace:
      return string->Replace(row.position, row.count, source, row.sourceStart, row.sourceCount);
  }
  // No row expects E_FAIL, so an Op added without its own case fails its rows here instead of
  // passing unnoticed.
  return E_FAIL;
}

// A start or position equal to the length is valid and selects nothing, while one beyond it gives
// S_FALSE. From "cde", start 3 appends nothing with S_OK, and start 5 is refused. Counts are cut
// at the end: replacing 5 characters at position 3 of "abc" removes none and just adds "x". A null
// source acts as an empty text, so Append changes nothing and Assign clears the string.
const ObjectEditRow kObjectEdits[] = {
    {Op::kAppend, u"ab", 0, 0, u"cde", 0, kAll, S_OK, u"abcde"},
    {Op::kAppend, u"ab", 0, 0, u"cde", 5, 1, S_FALSE, u"ab"},
    {Op::kAppend, u"ab", 0, 0, u"cde", 3, 1, S_OK, u"ab"},
    {Op::kAppend, u"ab", 0, 0, u"cde", 1, 1, S_OK, u"abd"},
    {Op::kAppend, u"ab", 0, 0, std::nullopt, 0, kAll, S_OK, u"ab"},
    {Op::kAppend, u"ab", 0, 0, u"\u263Ax", 0, kAll, S_OK, u"ab\u263Ax"},
    {Op::kAppend, u"ab", 0, 0, u"\u263Ax", 1, kAll, S_OK, u"abx"},  // only x arrives
    {Op::kInsert, u"abcde", 7, 0, u"xy", 0, kAll, S_FALSE, u"abcde"},
    {Op::kInsert, u"abcde", 5, 0, u"xy", 0, kAll, S_OK, u"abcdexy"},
    {Op::kInsert, u"abcde", 2, 0, u"xy", 0, kAll, S_OK, u"abxycde"},
    {Op::kInsert, u"abcde", 0, 0, u"\u00E9\u0100", 0, kAll, S_OK, u"\u00E9\u0100abcde"},
    {Op::kPrepend, u"cd", 0, 0, u"ab", 0, kAll, S_OK, u"abcd"},
    {Op::kPrepend, u"", 0, 0, u"ab", 1, 0x80000000, S_OK, u"b"},
    {Op::kAssign, u"abc", 0, 0, std::nullopt, 0, kAll, S_OK, u""},
    {Op::kAssign, u"abc", 0, 0, u"\u00FFz", 0, kAll, S_OK, u"\u00FFz"},
    {Op::kAssign, u"abc", 0, 0, u"wxyz", 1, 2, S_OK, u"xy"},
    {Op::kRemove, u"abcde", 1, 2, std::nullopt, 0, 0, S_OK, u"ade"},
    {Op::kRemove, u"abcde", 1, kAll, std::nullopt, 0, 0, S_OK, u"a"},
    {Op::kRemove, u"abcde", 5, 1, std::nullopt, 0, 0, S_OK, u"abcde"},
    {Op::kRemove, u"abcde", 6, 1, std::nullopt, 0, 0, S_FALSE, u"abcde"},
    {Op::kRemove, u"abcde", 0, 0, std::nullopt, 0, 0, S_OK, u"abcde"},
    {Op::kReplace, u"abc", 1, 1, u"xyz", 0, 3, S_OK, u"axyzc"},
    {Op::kReplace, u"abc", 1, 1, u"xyz", 0, 0, S_OK, u"ac"},
    {Op::kReplace, u"abc", 1, 1, u"xyz", 0, 1, S_OK, u"axc"},
    {Op::kReplace, u"abcdef", 1, 4, u"x", 0, kAll, S_OK, u"axf"},
    {Op::kReplace, u"abc", 3, 5, u"x", 0, kAll, S_OK, u"abcx"},
    {Op::kReplace, u"abc", 4, 0, u"x", 0, kAll, S_FALSE, u"abc"},
    {Op::kReplace, u"abc", 0, kAll, u"\u263A", 0, kAll, S_OK, u"\u263A"},
};

// Runs each row for every pairing of string storage and source storage, because an edit may have
// to copy between widths. New objects are made for each pairing, so no edit sees the result of
// another.
TEST_F(EditingTest, ObjectSources) {
  for (const ObjectEditRow& row : kObjectEdits) {
    const std::u16string sourceText = row.source.value_or(u"");
    for (Storage storage : StoragesFor(row.initial)) {
      for (Storage sourceStorage : StoragesFor(sourceText)) {
        SCOPED_TRACE(testing::Message()
                     << "op " << static_cast<int>(row.op) << " on \"" << ToNarrow(row.initial)
                     << "\" in " << StorageName(storage) << ", source in "
                     << StorageName(sourceStorage) << ", expected length " << row.expected.size());
        IString* string = Make(row.initial, storage);
        // A null row must pass a null pointer, not an empty object, as these are separate inputs
        // to the edit.
        IString* source = row.source ? Make(sourceText, sourceStorage) : nullptr;
        EXPECT_EQ(Apply(string, row, source), row.result);
        ExpectContentsAndWidth(string, storage, row.expected);
        // An edit must leave its source unchanged. A null source has no contents to compare.
        if (source != nullptr) {
          EXPECT_EQ(Contents(source), sourceText);
        }
      }
    }
  }
}

// Removal takes no text and has no entry here, so kReplace prints as "op 4" in these traces but as
// "op 5" for object edits.
enum class TextOp { kAssign, kPrepend, kAppend, kInsert, kReplace };

// One edit from a raw text. The text is kept as 16-bit characters and turned into bytes when
// wideText is false, so such a row may hold only characters up to 0xFF; ToNarrow would cut a
// higher one to its low byte.
struct TextEditRow {
  TextOp op;
  std::u16string initial;
  uint32_t position;
  uint32_t count;
  std::optional<std::u16string> text;  // nullopt: a null text
  bool wideText;
  uint32_t start;
  uint32_t textCount;
  HRESULT result;
  std::u16string expected;
};

// The pointer is untyped, so the last argument alone tells the entry whether to read 8-bit or
// 16-bit characters. It must agree with how the caller built the text.
HRESULT Apply(IString* string, const TextEditRow& row, const void* text) {
  const uint32_t wide = row.wideText ? 1 : 0;
  switch (row.op) {
    case TextOp::kAssign:
      return string->AssignText(text, row.start, row.textCount, wide);
    case TextOp::kPrepend:
      return string->PrependText(text, row.start, row.textCount, wide);
    case TextOp::kAppend:
      return string->AppendText(text, row.start, row.textCount, wide);
    case TextOp::kInsert:
      return string->InsertText(row.position, text, row.start, row.textCount, wide);
    case TextOp::kReplace:
      return string->ReplaceText(row.position, row.count, text, row.start, row.textCount, wide);
  }
  return E_FAIL;
}

// Start and count are in characters, not bytes, so 2 and 3 pick "wxy" from "uvwxyz" in both
// widths. In the overflow rows, 2 + 0xFFFFFFFE is 0 in 32 bits and 5 + 0xFFFFFFFC is 1; a wrapped
// end would lie before the start and select the wrong characters. Cut at the text's end instead,
// they give "cdef" and "f".
const TextEditRow kTextEdits[] = {
    {TextOp::kAppend, u"ab", 0, 0, u"x\u263Ay", true, 0, kAll, S_OK, u"abx\u263Ay"},
    {TextOp::kAppend, u"ab", 0, 0, u"x\u00E9y", true, 0, kAll, S_OK, u"abx\u00E9y"},
    {TextOp::kAppend, u"ab", 0, 0, u"x\u00E9y", false, 0, kAll, S_OK, u"abx\u00E9y"},
    {TextOp::kAppend, u"", 0, 0, u"uvwxyz", false, 2, 3, S_OK, u"wxy"},
    {TextOp::kAppend, u"", 0, 0, u"uvwxyz", true, 2, 3, S_OK, u"wxy"},
    {TextOp::kAppend, u"", 0, 0, u"uv", false, 2, 3, S_OK, u""},
    {TextOp::kAppend, u"", 0, 0, u"uv", false, 3, 1, S_FALSE, u""},
    // A count that runs past the text is cut at its end, however large.
    {TextOp::kAppend, u"", 0, 0, u"uvwxy", false, 2, 0xFFFF, S_OK, u"wxy"},
    {TextOp::kAppend, u"", 0, 0, u"uvwxy", true, 2, 0x7FFFFFFF, S_OK, u"wxy"},
    {TextOp::kAppend, u"", 0, 0, u"uvwxy", false, 1, 0xFFFFFFFE, S_OK, u"vwxy"},
    // start + count passes 32 bits: the text's end still cuts it.
    {TextOp::kAppend, u"", 0, 0, u"abcdef", false, 2, 0xFFFFFFFE, S_OK, u"cdef"},
    {TextOp::kAppend, u"", 0, 0, u"abcdef", true, 2, 0xFFFFFFFE, S_OK, u"cdef"},
    {TextOp::kInsert, u"xy", 1, 0, u"abcdef", false, 2, 0xFFFFFFFE, S_OK, u"xcdefy"},
    {TextOp::kReplace, u"xy", 0, 1, u"abcdef", true, 5, 0xFFFFFFFC, S_OK, u"fy"},
    {TextOp::kAppend, u"ab", 0, 0, std::nullopt, false, 0, kAll, S_OK, u"ab"},
    {TextOp::kAssign, u"ab", 0, 0, std::nullopt, true, 0, kAll, S_OK, u""},
    {TextOp::kAssign, u"ab", 0, 0, u"\u0100", true, 0, kAll, S_OK, u"\u0100"},
    {TextOp::kPrepend, u"ab", 0, 0, u"xy", false, 0, kAll, S_OK, u"xyab"},
    {TextOp::kInsert, u"ab", 1, 0, u"xy", true, 0, kAll, S_OK, u"axyb"},
    {TextOp::kInsert, u"ab", 3, 0, u"xy", true, 0, kAll, S_FALSE, u"ab"},
    {TextOp::kReplace, u"abcd", 1, 2, u"\u263A", true, 0, kAll, S_OK, u"a\u263Ad"},
    {TextOp::kReplace, u"abcd", 1, 2, u"", false, 0, kAll, S_OK, u"ad"},
    {TextOp::kReplace, u"abcd", 0, 0, u"", false, 0, kAll, S_OK, u"abcd"},
    // Characters past the selection never count: a high one there does not widen.
    {TextOp::kReplace, u"abcd", 0, 1, u"x\u263A", true, 0, 1, S_OK, u"xbcd"},
};

TEST_F(EditingTest, TextSources) {
  for (const TextEditRow& row : kTextEdits) {
    for (Storage storage : StoragesFor(row.initial)) {
      SCOPED_TRACE(testing::Message()
                   << "op " << static_cast<int>(row.op) << " on \"" << ToNarrow(row.initial)
                   << "\" in " << StorageName(storage) << ", " << (row.wideText ? 16 : 8)
                   << "-bit text, expected length " << row.expected.size());
      IString* string = Make(row.initial, storage);
      // text may point into this string, so it has to stay alive until the edit returns. Its
      // c_str() also ends in a NUL, which the kAll rows need because they pass no length.
      const std::string narrowText = row.text ? ToNarrow(*row.text) : std::string();
      const void* text = nullptr;
      // For a nullopt row the pointer stays null. The cast gives both branches the common type
      // const void*.
      if (row.text)
        text = row.wideText ? static_cast<const void*>(row.text->c_str()) : narrowText.c_str();
      EXPECT_EQ(Apply(string, row, text), row.result);
      ExpectContentsAndWidth(string, storage, row.expected);
    }
  }
}

// With a count, the text is read no further than start + count characters:
// a text without a NUL is fine.
TEST_F(EditingTest, CountedTextIsNotReadPastItsBound) {
  // An empty string of each width takes both an 8-bit and a 16-bit text, so one of the two appends
  // converts between widths.
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    IString* string = Make(u"", storage);
    // Neither array ends in a NUL. Start 1 plus count 2 ends at 3, exactly the array's size, so
    // "bc" is taken and index 3 must not be read.
    const char bytes[3] = {'a', 'b', 'c'};
    const char16_t units[3] = {u'x', u'y', u'z'};
    EXPECT_EQ(string->AppendText(bytes, 1, 2, 0), S_OK);
    EXPECT_EQ(string->AppendText(units, 0, 3, 1), S_OK);
    EXPECT_EQ(Contents(string), u"bcxyz");
  }
}

// The source is the string itself, or a text inside its own buffer: the
// edit reads the characters as they were before it, even when the buffer
// moves to grow.
TEST_F(EditingTest, SourcesInsideTheStringItself) {
  // Each edit works on the result of the one before, so changing one call changes all the expected
  // texts after it.
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    SCOPED_TRACE(StorageName(storage));
    IString* string = Make(u"abcdefgh", storage);
    EXPECT_EQ(string->Append(string, 0, kAll), S_OK);
    EXPECT_EQ(Contents(string), u"abcdefghabcdefgh");
    // Source characters 0 to 2, "abc", go in at position 1. The insertion point lies inside the
    // selected range, so shifting the tail before saving the source would corrupt the inserted
    // text.
    EXPECT_EQ(string->Insert(1, string, 0, 3), S_OK);
    EXPECT_EQ(Contents(string), u"aabcbcdefghabcdefgh");
    // Characters 2 to 5 are "bcbc" and replace the leading "aa", so the length goes from 19 to 21.
    EXPECT_EQ(string->Replace(0, 2, string, 2, 4), S_OK);
    EXPECT_EQ(Contents(string), u"bcbcbcbcdefghabcdefgh");
    // Start 17 of 21 characters leaves the last four, "efgh", which must survive being moved to
    // the front of their own buffer.
    EXPECT_EQ(string->Assign(string, 17, kAll), S_OK);
    EXPECT_EQ(Contents(string), u"efgh");

    const void* own = nullptr;
    uint8_t wide = 0;
    ASSERT_EQ(string->GetBuffer(&own, &wide), S_OK);
    // Takes "fg" from "efgh" and puts it at position 2: "ef", "fg", "gh".
    EXPECT_EQ(string->InsertText(2, own, 1, 2, wide), S_OK);
    EXPECT_EQ(Contents(string), u"effggh");
    // The insert may have moved the buffer, so the earlier pointer can no longer be used and must
    // be fetched again.
    ASSERT_EQ(string->GetBuffer(&own, &wide), S_OK);
    EXPECT_EQ(string->PrependText(own, 0, kAll, wide), S_OK);  // measured to its NUL
    EXPECT_EQ(Contents(string), u"effggheffggh");
    // All characters here fit in 8 bits, so neither storage has a reason to change width.
    EXPECT_EQ(IsWide(string), storage == Storage::kWide);
  }
}

// 8-bit storage given its own bytes read as 16-bit units: the units need
// 16-bit storage, and widening moves the very characters being inserted.
TEST_F(EditingTest, OwnBytesReadAsSixteenBitUnitsWidenTheString) {
  IString* string = Make(u"abcd", Storage::kNarrow);
  const void* own = nullptr;
  uint8_t wide = 0;
  ASSERT_EQ(string->GetBuffer(&own, &wide), S_OK);
  // Two 16-bit units cover exactly the four bytes 61 62 63 64. Read in little-endian order they
  // are 0x6261 and 0x6463, both above 0xFF, which forces the widening.
  EXPECT_EQ(string->AppendText(own, 0, 2, 1), S_OK);
  EXPECT_EQ(Contents(string), u"abcd\u6261\u6463");
  EXPECT_TRUE(IsWide(string));
}

// No edit makes a string longer than 65,532 characters; a refused edit
// changes nothing, not even the storage width.
TEST_F(EditingTest, GrowthBeyondTheLimitIsRefusedWithoutChange) {
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    SCOPED_TRACE(StorageName(storage));
    IString* string = Make(u"", storage);
    // Leaves room for exactly one more character, so the two-character edits below fail and a
    // single one fits.
    ASSERT_EQ(string->Fill(u"x", IString::kMaxLength - 1), S_OK);
    const std::u16string before = Contents(string);
    EXPECT_EQ(string->AppendText(u"yz", 0, kAll, 1), E_OUTOFMEMORY);
    // This edit would also need 16-bit storage. The narrow string must still be narrow afterwards,
    // so the length has to be checked before widening.
    EXPECT_EQ(string->InsertText(5, u"\u263Az", 0, kAll, 1), E_OUTOFMEMORY);
    EXPECT_EQ(string->Append(string, 0, 2), E_OUTOFMEMORY);
    ExpectContentsAndWidth(string, storage, before);
    // One character fills the last free place. In the narrow case this also widens a string of
    // nearly full length.
    EXPECT_EQ(string->AppendText(u"\u263A", 0, kAll, 1), S_OK);
    EXPECT_EQ(string->GetLength(), IString::kMaxLength);
    EXPECT_EQ(string->GetChar(IString::kMaxLength - 1), 0x263Au);
    // The limit applies to the resulting length: at the maximum, two characters for one would be
    // one too many, while two for two leaves the length as it is.
    EXPECT_EQ(string->ReplaceText(0, 1, "yz", 0, kAll, 0), E_OUTOFMEMORY);
    EXPECT_EQ(string->ReplaceText(0, 2, "yz", 0, kAll, 0), S_OK);
    EXPECT_EQ(string->GetLength(), IString::kMaxLength);
  }
}

// A text longer than any string is measured in full, not to 16 bits: its
// end can still be selected, and taking all of it is refused.
TEST_F(EditingTest, TextsLongerThanAnyStringAreMeasuredInFull) {
  // The markers "xyz" sit at 69997 to 69999. Cut to 16 bits, the length 70000 would be 4464, and
  // both starts used below would seem to lie past the end.
  std::string longText(70000, 'a');
  longText.replace(longText.size() - 3, 3, "xyz");
  const std::u16string longWide(longText.begin(), longText.end());
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    SCOPED_TRACE(StorageName(storage));
    IString* string = Make(u"ab", storage);
    EXPECT_EQ(string->AppendText(longText.c_str(), 0, kAll, 0), E_OUTOFMEMORY);
    EXPECT_EQ(string->AppendText(longWide.c_str(), 0, kAll, 1), E_OUTOFMEMORY);
    EXPECT_EQ(string->AppendText(longText.c_str(), 69997, kAll, 0), S_OK);
    // Start 69998 with count 5 would end at 70003. It is cut to 70000, so just "yz" is added after
    // the "xyz" from the append before.
    EXPECT_EQ(string->AppendText(longWide.c_str(), 69998, 5, 1), S_OK);
    ExpectContentsAndWidth(string, storage, u"abxyzyz");
  }
}

}  // namespace
}  // namespace kivo::test
