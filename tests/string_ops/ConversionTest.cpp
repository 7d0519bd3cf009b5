// CopyToWide and CopyToNarrow from both storage widths.
#include <string>

#include "RandomText.h"
#include "StorageWidths.h"

namespace kivo::test {
namespace {

using ConversionTest = StringTest;

// Fills the destination before a copy, so that a unit the call did not write can be recognised.
constexpr char16_t kUntouched16 = 0xAAAA;
constexpr char kUntouched8 = '#';

// The copied text excludes the NUL; terminated says whether one must follow it.
struct CopyRow {
  std::u16string text;
  uint32_t start;
  uint32_t count;
  std::u16string copied;
  bool terminated;
};

// A NUL is stored when fewer characters were copied than asked for. Asking for 10 from index 3 of
// "abcde" copies "de", and 2 < 10 adds the NUL. A start of 7 is past the end, so nothing is copied
// and the NUL stands alone.
const CopyRow kCopyRows[] = {
    {u"abcde", 0, 3, u"abc", false},  // exactly as many as asked: no NUL
    {u"abcde", 3, 10, u"de", true},
    {u"abcde", 0, IString::kToEnd, u"abcde", true},
    {u"abcde", 7, 2, u"", true},
    {u"abcde", 2, 0, u"", false},
    {u"abcde", 1, 0x80000000, u"bcde", false},  // a negative request asks for no NUL
    {u"\u00E9\u00FF\u0080", 0, IString::kToEnd, u"\u00E9\u00FF\u0080", true},
    {u"a\u263Ab", 1, IString::kToEnd, u"\u263Ab", true},
    {u"", 0, IString::kToEnd, u"", true},
};

void ExpectWideCopy(IString* string, const CopyRow& row) {
  std::u16string destination(16, kUntouched16);
  // A nonzero start value shows that the count is written even when it is 0.
  uint32_t copied = 0xDEAD;
  EXPECT_EQ(string->CopyToWide(destination.data(), row.start, row.count, &copied), S_OK);
  EXPECT_EQ(copied, row.copied.size());
  EXPECT_EQ(destination.substr(0, row.copied.size()), row.copied);
  EXPECT_EQ(destination[row.copied.size()], row.terminated ? 0 : kUntouched16);
  // At most one unit may follow the copied text, so the one after that must be untouched in either
  // case.
  EXPECT_EQ(destination[row.copied.size() + 1], kUntouched16);
  // The count is optional: null is accepted and the copy still succeeds.
  EXPECT_EQ(string->CopyToWide(destination.data(), row.start, row.count, nullptr), S_OK);
}

void ExpectNarrowCopy(IString* string, const CopyRow& row) {
  std::string destination(16, kUntouched8);
  uint32_t copied = 0xDEAD;
  EXPECT_EQ(string->CopyToNarrow(destination.data(), row.start, row.count, &copied, nullptr), S_OK);
  EXPECT_EQ(copied, row.copied.size());
  for (size_t i = 0; i < row.copied.size(); ++i) {
    // Plain char may be signed, which would make 0xE9 negative and unequal to the 16-bit code
    // without the cast.
    EXPECT_EQ(static_cast<unsigned char>(destination[i]), row.copied[i]) << i;
  }
  EXPECT_EQ(destination[row.copied.size()], row.terminated ? 0 : kUntouched8);
  EXPECT_EQ(destination[row.copied.size() + 1], kUntouched8);
}

TEST_F(ConversionTest, CopiesClampAndTerminate) {
  for (const CopyRow& row : kCopyRows) {
    for (Storage storage : StoragesFor(row.text)) {
      SCOPED_TRACE(testing::Message()
                   << StorageName(storage) << ", start " << row.start << ", count " << row.count);
      IString* string = Make(row.text, storage);
      ExpectWideCopy(string, row);
      // Characters above 255: CopyToNarrowOfCharactersAbove255.
      if (FitsNarrow(row.copied)) ExpectNarrowCopy(string, row);
    }
  }
}

// One copy of a whole string; copied is the count reported by the call, which can include the NUL.
struct NarrowingRow {
  std::u16string text;
  const char* replacement;
  HRESULT result;
  std::string written;  // NUL included where one is stored
  uint32_t copied;
};

TEST_F(ConversionTest, CopyToNarrowOfCharactersAbove255) {
  const char question = '?';
  // Without a replacement the copy stops at the first character above 255 and stores a NUL there,
  // which is counted: "ab" and the NUL make 3. With '?' the copy goes on to "ab?d" and counts 4,
  // leaving out the NUL, and S_FALSE tells that something was replaced.
  const NarrowingRow rows[] = {
      {u"ab\u263Ad", nullptr, KIVO_E_CANNOT_NARROW, std::string("ab\0", 3), 3},
      {u"ab\u263Ad", &question, S_FALSE, std::string("ab?d\0", 5), 4},
      {u"\u263A", nullptr, KIVO_E_CANNOT_NARROW, std::string("\0", 1), 1},
      {u"\u0100\u00E9\u0101", &question, S_FALSE, std::string("?\xE9?\0", 4), 3},
  };
  for (const NarrowingRow& row : rows) {
    SCOPED_TRACE(testing::Message() << "copied " << row.copied);
    IString* string = Make(row.text, Storage::kWide);
    std::string destination(16, kUntouched8);
    uint32_t copied = 0xDEAD;
    EXPECT_EQ(
        string->CopyToNarrow(destination.data(), 0, IString::kToEnd, &copied, row.replacement),
        row.result);
    EXPECT_EQ(copied, row.copied);
    EXPECT_EQ(destination.substr(0, row.written.size()), row.written);
    // Nothing may be written after the NUL, so a stopped copy must not leave later characters
    // behind it.
    EXPECT_EQ(destination[row.written.size()], kUntouched8);
    EXPECT_EQ(Contents(string), row.text) << "the string itself never changes";
  }
}

// The 8-bit class has no use for a replacement and never reads it.
TEST_F(ConversionTest, NarrowStorageIgnoresTheReplacement) {
  IString* string = Make(u"caf\u00E9", Storage::kNarrow);
  char destination[8] = {};
  uint32_t copied = 0;
  // Address 1 is not readable on common platforms, so a call that looked at the replacement would
  // crash the test.
  const char* dangling = reinterpret_cast<const char*>(uintptr_t{1});
  EXPECT_EQ(string->CopyToNarrow(destination, 0, IString::kToEnd, &copied, dangling), S_OK);
  EXPECT_STREQ(destination, "caf\xE9");
  EXPECT_EQ(copied, 4u);
}

}  // namespace
}  // namespace kivo::test
