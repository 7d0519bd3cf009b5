// GUID text: the 38-character form and the lenient scan of the lookup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "registry/GuidText.h"

namespace kivo {
namespace {

constexpr GUID kModule = {
    0x1C2B8A33, 0x56F4, 0x49A3, {0x81, 0xD3, 0x48, 0xEE, 0xB5, 0x74, 0x2A, 0xEE}};

GUID Filled(uint8_t byte) {
  GUID id;
  std::memset(&id, byte, sizeof id);
  return id;
}

TEST(GuidTextTest, FormatsBracedUpperCaseText) {
  EXPECT_EQ(std::u16string(GuidToText(kModule).c_str()), u"{1C2B8A33-56F4-49A3-81D3-48EEB5742AEE}");
  GUID zero{};
  EXPECT_EQ(GuidToText(zero).view(), u"{00000000-0000-0000-0000-000000000000}");
}

TEST(GuidTextTest, ParsesWhatItFormatsInEitherCase) {
  for (const char16_t* text :
       {u"1C2B8A33-56F4-49A3-81D3-48EEB5742AEE", u"1c2b8a33-56f4-49a3-81d3-48eeb5742aee"}) {
    GUID id = Filled(0x55);
    ASSERT_EQ(ParseGuidText(text, &id), 0u);
    EXPECT_EQ(id, kModule);
  }
}

TEST(GuidTextTest, ShortTextIsRefusedAndLeavesTheDestination) {
  GUID id = Filled(0x77);
  EXPECT_EQ(ParseGuidText(u"1C2B8A33-56F4-49A3-81D3-48EEB5742AE", &id), kInvalidGuidText);
  EXPECT_EQ(ParseGuidText(u"", &id), kInvalidGuidText);
  EXPECT_EQ(id, Filled(0x77));
}

// Text of 36 characters or more is always accepted; what does not convert
// keeps its old value or reads as strtoul would.
TEST(GuidTextTest, LenientScanOfTextThatIsNotAnIdentifier) {
  struct Case {
    const char16_t* text;
    GUID expected;
  } cases[] = {
      // Nothing converts: the fields keep their values, each pair gives 0.
      {u"zzzzzzzz-zzzz-zzzz-zzzz-zzzzzzzzzzzz",
       {0x77777777, 0x7777, 0x7777, {0, 0, 0, 0, 0, 0, 0, 0}}},
      // The scan stops at the first missing hyphen.
      {u"12345678_1234-1234-1234-123456789ABC",
       {0x12345678, 0x7777, 0x7777, {0x12, 0x34, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}}},
      // Fields are as wide as their digits; the first keeps 32 bits, the
      // others 16; pairs may hold a sign, space or a lone digit.
      {u"123456789-12345-0x12-+1 2-34-56-78-9A-BC",
       {0x23456789, 0x2345, 0x0012, {0x02, 0x01, 0x02, 0x34, 0x56, 0x78, 0x9A, 0xBC}}},
      {u"-1-+2-3-00000-0000-+f- 7-x1-0x-g1-5-ab1",
       {0xFFFFFFFF, 0x0002, 0x0003, {0x0F, 0x07, 0x00, 0x00, 0x00, 0x05, 0xAB, 0x01}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + std::u16string_view(c.text).size()));
    GUID id = Filled(0x77);
    ASSERT_EQ(ParseGuidText(c.text, &id), 0u);
    EXPECT_EQ(GuidToText(id).view(), GuidToText(c.expected).view());
  }
}

}  // namespace
}  // namespace kivo
