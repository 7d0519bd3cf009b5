// String creation through the host: widths, null and long texts, holders, QI and counts.
#include <string>

#include "RefCount.h"
#include "StringTest.h"

namespace kivo::test {
namespace {

using StringCreation = StringTest;

TEST_F(StringCreation, NullTextGivesAnEmptyStringHoldingOneNul) {
  for (IString* string : {Narrow(nullptr), Wide(nullptr)}) {
    ASSERT_NE(string, nullptr);
    EXPECT_EQ(string->GetLength(), 0u);
    const void* buffer = nullptr;
    // A value GetBuffer wouldn't report, so that the 0 below proves it was written.
    uint8_t isWide = 0xAA;
    ASSERT_EQ(string->GetBuffer(&buffer, &isWide), S_OK);
    EXPECT_EQ(isWide, 0);
    EXPECT_EQ(*static_cast<const char*>(buffer), '\0');
  }
}

TEST_F(StringCreation, WideTextIsStoredNarrowUnlessACharacterIsAbove255) {
  struct Case {
    const char16_t* text;
    bool wide;
  };
  // U+00FF and U+0100 stand on either side of the limit, and U+00E9 shows that being outside ASCII
  // isn't enough to widen.
  for (const Case& c :
       {Case{u"plain", false}, Case{u"caf\u00E9 \u00FF", false}, Case{u"\u0100", true},
        Case{u"abc \u263A def", true}, Case{u"\xFFFF", true}}) {
    IString* string = Wide(c.text);
    EXPECT_EQ(IsWide(string), c.wide) << std::u16string(c.text).size();
    EXPECT_EQ(Contents(string), std::u16string(c.text));
  }
}

TEST_F(StringCreation, NarrowTextKeepsBytesAbove127AsLatin1) {
  IString* string = Narrow("\xE9t\xE9");
  EXPECT_FALSE(IsWide(string));
  // The byte must be extended as unsigned; a signed char would come out as 0xFFFFFFE9.
  EXPECT_EQ(string->GetChar(0), 0xE9u);
  EXPECT_EQ(Contents(string), u"\u00E9t\u00E9");
}

TEST_F(StringCreation, LongestTextIsTakenAndALongerOneRefused) {
  std::string narrow(65535, 'n');
  std::u16string wide(65535, u'\u263A');
  IString* string = Narrow(narrow.c_str());
  EXPECT_EQ(string->GetLength(), 65535u);
  string = Wide(wide.c_str());
  EXPECT_EQ(string->GetLength(), 65535u);
  EXPECT_EQ(string->GetChar(65534), 0x263Au);

  // One more character makes 65,536, which a 16-bit length would store as 0, turning the text into
  // an empty string and not a refusal.
  narrow += 'n';
  wide += u'w';
  IString* held = Narrow("held");
  // Gives holder a count of its own. The refused creation releases it and sets holder to null, so
  // the second attempt needs a new one.
  held->AddRef();
  IString* holder = held;
  EXPECT_EQ(host->CreateNarrowString(narrow.c_str(), &holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, nullptr) << "the text cut to its length modulo 65,536";
  held->AddRef();
  holder = held;
  EXPECT_EQ(host->CreateWideString(wide.c_str(), &holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, nullptr);
  // Each AddRef above was matched by one release inside a failed creation, leaving only the count
  // held began with.
  EXPECT_EQ(RefCount(held), 1u);
}

TEST_F(StringCreation, CreationReleasesWhatTheHolderHeld) {
  IString* first = Narrow("first");
  // Without this the creation would release the only count, and first couldn't be examined
  // afterwards.
  first->AddRef();
  IString* holder = first;
  ASSERT_EQ(host->CreateWideString(u"second", &holder), S_OK);
  EXPECT_NE(holder, first);
  EXPECT_EQ(Contents(holder), u"second");
  EXPECT_EQ(RefCount(first), 1u);
  made.push_back(holder);
}

TEST_F(StringCreation, NullOutIsRefused) {
  EXPECT_EQ(host->CreateNarrowString("x", nullptr), E_POINTER);
  EXPECT_EQ(host->CreateWideString(u"x", nullptr), E_POINTER);
}

TEST_F(StringCreation, QueryInterfaceAnswersIStringAndIUnknownWithItself) {
  IString* string = Narrow("q");
  for (const GUID* iid : {&IID_IString, &IID_IUnknown}) {
    void* out = nullptr;
    ASSERT_EQ(string->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(string));
    // A successful query adds a count for the caller. out is the same object, so releasing through
    // string gives that count back.
    EXPECT_EQ(RefCount(string), 2u);
    string->Release();
  }
  // Its own address is a value no query would store, so any write to the pointer, null included,
  // shows up below.
  void* untouched = &untouched;
  EXPECT_EQ(string->QueryInterface(IID_IHost, &untouched), E_NOINTERFACE);
  EXPECT_EQ(untouched, &untouched);
  EXPECT_EQ(RefCount(string), 1u);
}

TEST_F(StringCreation, CountsGoUpAndDownToZero) {
  // Created directly, so that the test alone owns the count and may take it to 0.
  IString* string = nullptr;
  ASSERT_EQ(host->CreateNarrowString("counted", &string), S_OK);
  EXPECT_EQ(string->AddRef(), 2u);
  EXPECT_EQ(string->Release(), 1u);
  EXPECT_EQ(string->Release(), 0u);
}

TEST_F(StringCreation, ReleasedRecordIsReusedWithEitherWidth) {
  IString* narrow = nullptr;
  ASSERT_EQ(host->CreateNarrowString("tiny", &narrow), S_OK);
  // After the release this pointer serves only for comparison with the strings created later.
  IString* record = narrow;
  narrow->Release();
  IString* wide = Wide(u"now \u263A and much longer than the first text was");
  // The released record is handed out again, now with 16-bit storage and a text its old buffer
  // couldn't hold.
  EXPECT_EQ(wide, record);
  EXPECT_TRUE(IsWide(wide));
  EXPECT_EQ(Contents(wide), u"now \u263A and much longer than the first text was");

  IString* again = wide;
  // Takes wide off the list before its release, or it would be released twice. It has to be the
  // last entry at this point.
  made.pop_back();
  again->Release();
  IString* small = Narrow("ab");
  EXPECT_EQ(small, record);
  EXPECT_FALSE(IsWide(small));
  EXPECT_EQ(Contents(small), u"ab");
}

}  // namespace
}  // namespace kivo::test
