// UnicodeText: UTF-8 <-> UTF-16 over the whole code space and malformed input.
#include <gtest/gtest.h>

#include <string>

#include "kivo/UnicodeText.h"

namespace {

TEST(UnicodeText, RoundTripsEveryScalarValue) {
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    if (code >= 0xD800 && code <= 0xDFFF) continue;
    std::u16string utf16;
    kivo::unicode_text::AppendUtf16(utf16, code);
    const std::string utf8 = kivo::ToUtf8(utf16);
    ASSERT_EQ(kivo::FromUtf8(utf8), utf16) << std::hex << static_cast<uint32_t>(code);
  }
}

TEST(UnicodeText, EncodesKnownTexts) {
  EXPECT_EQ(kivo::ToUtf8(u"K\u00E4ytt\u00E4j\u00E4"), "K\xC3\xA4ytt\xC3\xA4j\xC3\xA4");
  EXPECT_EQ(kivo::ToUtf8(u"\u263A"), "\xE2\x98\xBA");
  EXPECT_EQ(kivo::ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(kivo::ToUtf8(std::u16string(1, u'\0')), std::string(1, '\0'));
}

TEST(UnicodeText, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"\x80", u"\uFFFD"},                                // lone continuation
      {"\xC3", u"\uFFFD"},                                // truncated at the end
      {"\xC3(", u"\uFFFD("},                              // bad continuation, next byte kept
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) EXPECT_EQ(kivo::FromUtf8(c.utf8), c.utf16);

  EXPECT_EQ(kivo::ToUtf8(u"a\xD800"), "a\xEF\xBF\xBD");  // high surrogate at the end
  EXPECT_EQ(kivo::ToUtf8(u"\xDC00z"), "\xEF\xBF\xBDz");  // low surrogate first
  EXPECT_EQ(kivo::ToUtf8(u"\xD800\xD800"), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
