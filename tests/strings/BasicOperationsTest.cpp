// The basic operations through IString: characters, clear, copies, buffers, Reserve.
#include <string>

#include "RefCount.h"
#include "StringTest.h"

namespace kivo::test {
namespace {

using BasicOperations = StringTest;

TEST_F(BasicOperations, GetCharAndSetCharStayInsideTheString) {
  IString* string = Narrow("abcd");
  EXPECT_EQ(string->GetChar(3), u'd');
  // Index 4 equals the length and names the terminator: reading there gives 0, and writing there
  // is refused like any index further out.
  EXPECT_EQ(string->GetChar(4), 0u);
  EXPECT_EQ(string->GetChar(0xFFFFFFFF), 0u);
  EXPECT_EQ(string->SetChar(4, 'x'), E_INVALIDARG);
  EXPECT_EQ(string->SetChar(0xFFFFFFFF, 'x'), E_INVALIDARG);
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  string->GetBuffer(&buffer, &isWide);
  // Had the refused SetChar(4) stored its 'x', the text would have lost its terminator, which the
  // length alone wouldn't show.
  EXPECT_EQ(static_cast<const char*>(buffer)[4], '\0');
  EXPECT_EQ(Contents(string), u"abcd");
}

TEST_F(BasicOperations, SetCharAbove255WidensInPlace) {
  IString* string = Narrow("h\xE9llo");
  // 0xE8 is above 127 but still fits 8 bits, so it must not cause widening; 0x263A below is the
  // first character that does.
  ASSERT_EQ(string->SetChar(1, 0xE8), S_OK);
  EXPECT_FALSE(IsWide(string));
  ASSERT_EQ(string->SetChar(0, 0x263A), S_OK);
  EXPECT_TRUE(IsWide(string));
  EXPECT_EQ(Contents(string), u"\u263A\u00E8llo");
  // Only the low 16 bits of the character count.
  ASSERT_EQ(string->SetChar(4, 0x12345), S_OK);
  EXPECT_EQ(string->GetChar(4), 0x2345u);
}

TEST_F(BasicOperations, ClearLeavesAnEmpty8BitString) {
  // The wide string shows that Clear gives up 16-bit storage too, and not just the characters.
  for (IString* string : {Narrow("narrow"), Wide(u"wide \u263A")}) {
    ASSERT_EQ(string->Clear(), S_OK);
    EXPECT_EQ(string->GetLength(), 0u);
    EXPECT_FALSE(IsWide(string));
    EXPECT_EQ(Contents(string), u"");
  }
}

TEST_F(BasicOperations, CloneTakesTheNarrowestWidthAndLeavesTheSourceAlone) {
  IString* source = Narrow("abc");
  ASSERT_EQ(source->SetChar(0, 0x263A), S_OK);
  ASSERT_EQ(source->SetChar(0, 'z'), S_OK);  // 16-bit storage, all below 256
  ASSERT_TRUE(IsWide(source));
  IString* copy = nullptr;
  ASSERT_EQ(source->Clone(&copy), S_OK);
  made.push_back(copy);
  EXPECT_NE(copy, source);
  // The width follows the characters, not the source's storage: "zbc" fits 8 bits although the
  // source still holds it in 16.
  EXPECT_FALSE(IsWide(copy));
  EXPECT_TRUE(IsWide(source));
  EXPECT_EQ(Contents(copy), u"zbc");
  EXPECT_EQ(RefCount(copy), 1u);

  IString* wide = Wide(u"\u263A!");
  IString* holder = copy;
  // This count belongs to holder. Clone releases it when it replaces the pointer, taking copy from
  // 2 back to 1.
  copy->AddRef();
  ASSERT_EQ(wide->Clone(&holder), S_OK);
  made.push_back(holder);
  EXPECT_EQ(RefCount(copy), 1u) << "the holder's string was released";
  EXPECT_TRUE(IsWide(holder));
  EXPECT_EQ(Contents(holder), u"\u263A!");
}

TEST_F(BasicOperations, SubstringClampsItsRange) {
  struct Case {
    uint32_t start, count;
    const char16_t* expected;
  };
  IString* narrow = Narrow("abcd");
  IString* wide = Wide(u"\u263Abcd");
  // With length 4, a start of 10 is moved to 4 and leaves nothing, while a count of 0x80000000
  // from 2 is cut to the 2 characters that remain.
  for (const Case& c : {Case{10, 5, u""}, Case{1, 0xFFFFFFFF, u"bcd"}, Case{4, 1, u""},
                        Case{0, 2, u"ab"}, Case{2, 0x80000000, u"cd"}, Case{0, 0, u""}}) {
    IString* part = nullptr;
    ASSERT_EQ(narrow->Substring(c.start, c.count, &part), S_OK);
    EXPECT_EQ(Contents(part), std::u16string(c.expected)) << c.start << "," << c.count;
    part->Release();
  }
  IString* part = nullptr;
  ASSERT_EQ(wide->Substring(1, 2, &part), S_OK);
  // Only the copied characters decide the width: "bc" becomes 8-bit although its source is 16-bit
  // because of the first character.
  EXPECT_FALSE(IsWide(part));
  EXPECT_EQ(Contents(part), u"bc");
  // part still holds "bc" and the test releases just once at the end, so it counts on Substring to
  // release the old string.
  ASSERT_EQ(wide->Substring(0, 2, &part), S_OK);
  EXPECT_TRUE(IsWide(part));
  EXPECT_EQ(Contents(part), u"\u263Ab");
  part->Release();
}

TEST_F(BasicOperations, LockBufferGrowsWithZerosAndUnlockFindsTheEnd) {
  IString* string = Narrow("abc");
  char16_t* buffer = nullptr;
  ASSERT_EQ(string->LockBuffer(&buffer, 10), S_OK);
  EXPECT_TRUE(IsWide(string));
  // The lock makes room for 10 characters and a NUL, units 0 to 10, but the length stays 3 until
  // UnlockBuffer measures the text.
  EXPECT_EQ(string->GetLength(), 3u);
  for (int i = 3; i <= 10; ++i) EXPECT_EQ(buffer[i], u'\0') << i;
  // Eight letters fill units 0 to 7, and the zero left in unit 8 is where UnlockBuffer finds the
  // end.
  for (int i = 0; i < 8; ++i) buffer[i] = static_cast<char16_t>(u'A' + i);
  ASSERT_EQ(string->UnlockBuffer(0, 0xFFFFFFFF), S_OK);
  EXPECT_EQ(Contents(string), u"ABCDEFGH");
  EXPECT_TRUE(IsWide(string));
}

TEST_F(BasicOperations, LockBufferShorterCutsAtOnce) {
  IString* string = Narrow("abcd");
  char16_t* buffer = nullptr;
  ASSERT_EQ(string->LockBuffer(&buffer, 2), S_OK);
  EXPECT_EQ(Contents(string), u"ab");
  EXPECT_EQ(buffer[2], u'\0');
  EXPECT_EQ(buffer[3], u'd') << "the characters behind stay";
  // A second lock up to the end goes by the shortened length of 2, so the 'd' still lying in the
  // buffer doesn't come back.
  ASSERT_EQ(string->LockBuffer(&buffer, 0xFFFFFFFF), S_OK);
  EXPECT_EQ(Contents(string), u"ab");
}

TEST_F(BasicOperations, UnlockBufferStopsAtTheMaximum) {
  IString* string = Narrow("");
  char16_t* buffer = nullptr;
  ASSERT_EQ(string->LockBuffer(&buffer, 6), S_OK);
  for (int i = 0; i < 6; ++i) buffer[i] = u'x';
  // No NUL was written among the six characters, so the maximum of 4 ends the scan and a
  // terminator replaces the fifth.
  ASSERT_EQ(string->UnlockBuffer(0, 4), S_OK);
  EXPECT_EQ(string->GetLength(), 4u);
  EXPECT_EQ(buffer[4], u'\0');
}

TEST_F(BasicOperations, UnlockBufferNeverReadsPastTheBuffer) {
  IString* string = Narrow("");
  char16_t* buffer = nullptr;
  ASSERT_EQ(string->LockBuffer(&buffer, 6), S_OK);
  // Every unit written, the NUL at 6 included.
  for (int i = 0; i <= 6; ++i) buffer[i] = u'y';
  ASSERT_EQ(string->UnlockBuffer(0, 0xFFFFFFFF), S_OK);
  // The length isn't pinned to 6 because the buffer may be larger than requested: 7 units take 14
  // bytes, which rounding to four makes 16, room for an eighth unit. What must hold is a
  // terminator at whatever length was found.
  EXPECT_GE(string->GetLength(), 6u);
  const void* text = nullptr;
  uint8_t isWide = 0;
  string->GetBuffer(&text, &isWide);
  EXPECT_EQ(static_cast<const char16_t*>(text)[string->GetLength()], u'\0');
}

TEST_F(BasicOperations, LockBufferAboveTheLimitFailsButHasWidened) {
  IString* string = Narrow("abc");
  char16_t* buffer = nullptr;
  // 65,533 is one above the limit. The refusal comes after the widening, so a failed call keeps
  // the text but may still change the width.
  EXPECT_EQ(string->LockBuffer(&buffer, 65533), E_OUTOFMEMORY);
  EXPECT_TRUE(IsWide(string));
  EXPECT_EQ(Contents(string), u"abc");
}

// A string is created with up to 65,535 characters, but widening reserves
// room for all of them and no reservation passes 65,532: such a string
// stays 8-bit, unchanged, until it is shortened. Edits in place still work.
TEST_F(BasicOperations, StringLongerThanTheLongestEditCannotWidenUntilShortened) {
  IString* string = Narrow(std::string(65535, 'a').c_str());
  char16_t* buffer = nullptr;
  // Three ways to need 16 bits are tried. The replacement would leave 65,535 - 3 + 1 = 65,533
  // characters, still one too many.
  EXPECT_EQ(string->SetChar(0, 0x263A), E_OUTOFMEMORY);
  EXPECT_EQ(string->LockBuffer(&buffer, IString::kToEnd), E_OUTOFMEMORY);
  EXPECT_EQ(string->ReplaceText(0, 3, u"\u263A", 0, 1, 1), E_OUTOFMEMORY);
  EXPECT_FALSE(IsWide(string));
  EXPECT_EQ(string->GetLength(), 65535u);
  EXPECT_EQ(string->GetChar(0), uint32_t{'a'});

  // One 8-bit character for another changes neither length nor width, so no room has to be
  // reserved.
  ASSERT_EQ(string->ReplaceText(0, 1, "b", 0, 1, 0), S_OK);
  // 65,535 - 3 is exactly 65,532, the longest text that can be widened, so the SetChar refused
  // above now succeeds.
  ASSERT_EQ(string->Remove(0, 3), S_OK);
  EXPECT_EQ(string->GetLength(), 65532u);
  ASSERT_EQ(string->SetChar(0, 0x263A), S_OK);
  EXPECT_TRUE(IsWide(string));
}

TEST_F(BasicOperations, UnlockBufferOn8BitStorageIsNotImplemented) {
  IString* string = Narrow("abc");
  // UnlockBuffer works on 16-bit units, and without a LockBuffer before it nothing has widened
  // this string.
  EXPECT_EQ(string->UnlockBuffer(0, 0xFFFFFFFF), E_NOTIMPL);
  EXPECT_EQ(Contents(string), u"abc");
}

TEST_F(BasicOperations, ReserveRefusesMoreThan65532Characters) {
  IString* string = Narrow("abc");
  EXPECT_EQ(string->Reserve(65533, 0), E_OUTOFMEMORY);
  // Adding the NUL to 0xFFFFFFFF wraps to 0 in 32 bits, so this count must be refused and not
  // taken for a tiny one.
  EXPECT_EQ(string->Reserve(0xFFFFFFFF, 1), E_OUTOFMEMORY);
  EXPECT_EQ(string->Reserve(65532, 1), S_OK);
  EXPECT_EQ(string->Reserve(1, 0), S_OK);
  EXPECT_EQ(Contents(string), u"abc");
  // The second argument of Reserve only sets the bytes per character to reserve; the stored text
  // stays 8-bit.
  EXPECT_FALSE(IsWide(string));
  // Room reserved for 65,532 characters takes them without failing.
  char16_t* buffer = nullptr;
  ASSERT_EQ(string->LockBuffer(&buffer, 65532), S_OK);
  for (uint32_t i = 0; i < 65532; ++i) buffer[i] = u'r';
  ASSERT_EQ(string->UnlockBuffer(0, 0xFFFFFFFF), S_OK);
  EXPECT_EQ(string->GetLength(), 65532u);
}

TEST_F(BasicOperations, CompactReturnsTo8BitWhenEveryCharacterFits) {
  IString* string = Narrow("abc");
  ASSERT_EQ(string->SetChar(1, 0x263A), S_OK);
  // One character above 255 keeps the whole string 16-bit, and Compact still reports success.
  ASSERT_EQ(string->Compact(), S_OK);
  EXPECT_TRUE(IsWide(string));
  ASSERT_EQ(string->SetChar(1, 'B'), S_OK);
  ASSERT_EQ(string->Compact(), S_OK);
  EXPECT_FALSE(IsWide(string));
  EXPECT_EQ(Contents(string), u"aBc");
}

}  // namespace
}  // namespace kivo::test
