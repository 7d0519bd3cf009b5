// StringConvert: string objects of both storage widths to and from standard strings.
#include <gtest/gtest.h>

#include <string>

#include "TestEnvironment.h"
#include "kivo/Exports.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"

namespace {

using kivo::Ref;

// Converts text to string objects and back, using a real host obtained in SetUp. Results arrive in
// Ref holders, and the conversions back read the object through a plain pointer. The temporary
// registry is a member, so it exists before GetHost runs and, declared ahead of the host holder,
// outlives it.
class StringConvert : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetHost(host_.Put()), S_OK); }

  kivo::test::TempRegistry registry_;
  Ref<IHost> host_;
};

TEST_F(StringConvert, NarrowStorageReadsAsItsCharacterCodes) {
  Ref<IString> text;
  ASSERT_EQ(host_->CreateNarrowString("caf\xE9", text.Put()), S_OK);
  EXPECT_EQ(kivo::ToU16String(text.Get()), u"caf\u00E9");
  EXPECT_EQ(kivo::ToUtf8(text.Get()), "caf\xC3\xA9");
}

TEST_F(StringConvert, RoundTripsTextOfBothWidths) {
  const std::u16string texts[] = {u"", u"plain", u"\u00E9t\u00E9", u"\u263A smile",
                                  u"\U0001F600 outside the BMP"};
  for (const std::u16string& text : texts) {
    Ref<IString> object;
    ASSERT_EQ(kivo::NewString(host_.Get(), text, &object), S_OK);
    // Length counts UTF-16 units, so U+1F600 adds two.
    EXPECT_EQ(object->GetLength(), text.size());
    EXPECT_EQ(kivo::ToU16String(object.Get()), text);

    Ref<IString> fromUtf8;
    ASSERT_EQ(kivo::NewStringFromUtf8(host_.Get(), kivo::ToUtf8(text), &fromUtf8), S_OK);
    EXPECT_EQ(kivo::ToU16String(fromUtf8.Get()), text);
  }
}

TEST_F(StringConvert, NewStringReplacesWhatTheHolderHeld) {
  Ref<IString> holder;
  ASSERT_EQ(kivo::NewString(host_.Get(), u"first", &holder), S_OK);
  IString* first = holder.Get();
  // An extra reference keeps the first string alive past its replacement, so the Release below can
  // show that no other holder remains.
  first->AddRef();
  ASSERT_EQ(kivo::NewString(host_.Get(), u"second", &holder), S_OK);
  EXPECT_EQ(kivo::ToUtf8(holder.Get()), "second");
  EXPECT_EQ(first->Release(), 0u);  // the holder gave its reference back
}

TEST_F(StringConvert, StopsAtTheFirstNulAsTheStringObjectsDo) {
  Ref<IString> object;
  // The explicit length 5 carries the NUL and "cd" into the source string; a bare literal would
  // already end at "ab".
  ASSERT_EQ(kivo::NewString(host_.Get(), std::u16string(u"ab\0cd", 5), &object), S_OK);
  EXPECT_EQ(kivo::ToU16String(object.Get()), u"ab");
  EXPECT_EQ(kivo::ToU16String(nullptr), u"");
}

}  // namespace
