// Format through the host's string objects, 8-bit and 16-bit targets alike.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "StringProbes.h"
#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"

namespace kivo {
namespace {

using test::IsWide;
using test::Storage;
using test::StorageName;

uintptr_t Slot(const void* pointer) { return reinterpret_cast<uintptr_t>(pointer); }
uintptr_t Slot(int32_t value) { return static_cast<uintptr_t>(static_cast<uint32_t>(value)); }

struct FormatCase {
  const char16_t* format;
  std::vector<uintptr_t> args;
  std::u16string expected;
  // Where the 8-bit target's result differs: it holds the low bytes.
  const char16_t* narrowExpected = nullptr;
  // The 8-bit target ends with 16-bit storage.
  bool widens = false;
};

class FormatTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetHost(host_.Put()), S_OK); }

  // A target of the storage class, holding content that Format must discard.
  Ref<IString> Target(Storage storage) {
    Ref<IString> string;
    if (storage == Storage::kNarrow) {
      EXPECT_EQ(host_->CreateNarrowString("previous content", string.Put()), S_OK);
    } else {
      EXPECT_EQ(host_->CreateWideString(u"previous \u263A content", string.Put()), S_OK);
    }
    EXPECT_EQ(IsWide(string.Get()), storage == Storage::kWide);
    return string;
  }
  Ref<IString> Narrow(const char* text) {
    Ref<IString> string;
    EXPECT_EQ(host_->CreateNarrowString(text, string.Put()), S_OK);
    return string;
  }
  Ref<IString> Wide(const char16_t* text) {
    Ref<IString> string;
    EXPECT_EQ(host_->CreateWideString(text, string.Put()), S_OK);
    return string;
  }

  // Runs each case on a target of both storage classes.
  void ExpectFormats(const std::vector<FormatCase>& cases) {
    for (const FormatCase& c : cases) {
      for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
        SCOPED_TRACE(testing::Message()
                     << StorageName(storage) << " target, case " << (&c - cases.data()));
        Ref<IString> string = Target(storage);
        const uintptr_t* args = c.args.empty() ? nullptr : c.args.data();
        ASSERT_EQ(string->Format(c.format, args), S_OK);
        const bool narrowTarget = storage == Storage::kNarrow;
        const std::u16string expected =
            narrowTarget && c.narrowExpected != nullptr ? c.narrowExpected : c.expected;
        EXPECT_EQ(ToU16String(string.Get()), expected);
        EXPECT_EQ(string->GetLength(), expected.size());
        EXPECT_EQ(IsWide(string.Get()), !narrowTarget || c.widens);
      }
    }
  }

  test::TempRegistry registry_;
  Ref<IHost> host_;
};

TEST_F(FormatTest, EveryConversionAndFlag) {
  std::vector<FormatCase> cases = {
      {u"", {}, u""},
      {u"plain text", {}, u"plain text"},
      {u"caf\u00E9", {}, u"caf\u00E9"},
      // The format's own characters never widen: 8-bit output keeps the low byte.
      {u"caf\u263A", {}, u"caf\u263A", u"caf\u003A"},
      {u"%d", {Slot(0)}, u"0"},
      {u"%d", {Slot(INT_MIN)}, u"-2147483648"},
      {u"%d|%u", {Slot(-1), Slot(-1)}, u"-1|4294967295"},
      {u"%u %o %x %X",
       {Slot(-1), Slot(-1), Slot(-1), Slot(-1)},
       u"4294967295 37777777777 ffffffff FFFFFFFF"},
      {u"%o %x %X", {0, 255, 0xABC}, u"0 ff ABC"},
      // Integer conversions read the slot's low 32 bits.
      {u"%u", {(uintptr_t{1} << 32) | 5}, u"5"},
      {u"%c", {'A'}, u"A"},
      {u"%c", {0x141}, u"\u0141", u"\u0041"},
      {u"%C", {0x141}, u"\u0141", nullptr, true},
      {u"%C", {0x10041}, u"A"},  // its low 16 bits are below 256
      {u"%s", {Slot("\xE9t\xE9")}, u"\u00E9t\u00E9"},
      {u"%S", {Slot(u"\u00E9t\u00E9")}, u"\u00E9t\u00E9"},
      {u"%S", {Slot(u"a\u263A")}, u"a\u263A", nullptr, true},
      {u"%3c", {'A'}, u"  A"},
      {u"%-3c|", {'A'}, u"A  |"},
      {u"%-3s|", {Slot("ab")}, u"ab |"},
      {u"%2s", {Slot("abcd")}, u"abcd"},
      {u"%05d", {42}, u"00042"},
      {u"%05d", {Slot(-42)}, u"00-42"},
      {u"%-05d|", {42}, u"42   |"},
      {u"%0-5d|", {42}, u"42   |"},
      {u"%5d", {Slot(-42)}, u"  -42"},
      {u"%-5d|", {Slot(-42)}, u"-42  |"},
      {u"%08x", {0xBEEF}, u"0000beef"},
      {u"%3d", {123456}, u"123456"},
      {u"%05s", {Slot("ab")}, u"000ab"},
      {u"%5-3d|", {7}, u"7  |"},  // the later width run wins
      {u"%300d", {7}, std::u16string(43, u' ') + u"7"},
      // '%%' writes one '%' and takes a slot; the slot between is not read.
      {u"%d%%%d", {1, 0, 2}, u"1%2"},
      // Invalid directives are text and take no slot.
      {u"%5q%d", {7}, u"%5q7"},
      {u"%-%d", {9}, u"%-9"},
      {u"%ld %i %f %.2d %+d", {}, u"%ld %i %f %.2d %+d"},
      {u"100%", {}, u"100"},
      {u"100%-", {}, u"100"},
      {u"100%12", {}, u"100"},
      // Null texts and objects are empty fields.
      {u"[%s|%S|%z]", {0, 0, 0}, u"[||]"},
      {u"[%3s|%-2z]", {0, 0}, u"[   |  ]"},
  };
  ExpectFormats(cases);
}

TEST_F(FormatTest, StringObjectArguments) {
  Ref<IString> narrow = Narrow("\xE9t\xE9");
  Ref<IString> wideFitting = Wide(u"\u00E9t\u00E9");  // stored 8-bit
  Ref<IString> wide = Wide(u"\u263A!");
  // A 0 character inside the length does not hide the one behind it.
  Ref<IString> hidden = Wide(u"a\u0141");
  ASSERT_EQ(hidden->SetChar(0, 0), S_OK);

  std::vector<FormatCase> cases = {
      {u"%z", {Slot(narrow.Get())}, u"\u00E9t\u00E9"},
      {u"%z", {Slot(wideFitting.Get())}, u"\u00E9t\u00E9"},
      {u"%z", {Slot(wide.Get())}, u"\u263A!", nullptr, true},
      {u"%-4z|%4z", {Slot(narrow.Get()), Slot(narrow.Get())}, u"\u00E9t\u00E9 | \u00E9t\u00E9"},
      {u"%z", {Slot(hidden.Get())}, std::u16string(u"\0\u0141", 2), nullptr, true},
      // Once widened by one argument, the 8-bit texts of the others are zero-extended.
      {u"%C%c", {0x263A, 0x141}, u"\u263A\u0141", nullptr, true},
      {u"%s%C%z",
       {Slot("\xE9"), 0x263A, Slot(narrow.Get())},
       u"\u00E9\u263A\u00E9t\u00E9",
       nullptr,
       true},
  };
  ExpectFormats(cases);
}

TEST_F(FormatTest, NullFormatGivesAnEmptyString) {
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    Ref<IString> string = Target(storage);
    ASSERT_EQ(string->Format(nullptr, nullptr), S_OK);
    EXPECT_EQ(string->GetLength(), 0u);
    EXPECT_EQ(ToU16String(string.Get()), u"");
  }
}

TEST_F(FormatTest, FlagRunLongerThan255CharactersIsOneSpecification) {
  const std::u16string format = u"<%" + std::u16string(300, u'-') + u"3d>";
  const uintptr_t args[] = {7};
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    Ref<IString> string = Target(storage);
    ASSERT_EQ(string->Format(format.c_str(), args), S_OK);
    EXPECT_EQ(ToU16String(string.Get()), u"<7  >");
  }
}

// Every successful case makes a string of exactly the longest length.
TEST_F(FormatTest, ResultOfTheLongestStringSucceedsAndOneMoreFails) {
  const std::u16string longest(IString::kMaxLength, u'x');
  const std::string tooLongText(IString::kMaxLength + 1, 'y');
  const std::u16string almost(IString::kMaxLength - 2, u'z');
  struct Case {
    std::u16string format;
    std::vector<uintptr_t> args;
    HRESULT result;
  } cases[] = {
      {longest, {}, S_OK},
      {longest + u"x", {}, E_OUTOFMEMORY},
      {u"%s", {Slot(tooLongText.c_str())}, E_OUTOFMEMORY},
      {almost + u"%2d", {5}, S_OK},
      {almost + u"%3d", {5}, E_OUTOFMEMORY},
      // Would widen an 8-bit target: the failure leaves it 8-bit.
      {almost + u"%C%C%C", {0x263A, 0x263A, 0x263A}, E_OUTOFMEMORY},
      {almost + u"%%%%", {0, 0}, S_OK},
  };
  for (const Case& c : cases) {
    for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
      SCOPED_TRACE(testing::Message() << StorageName(storage) << " target, case " << (&c - cases));
      Ref<IString> string = Target(storage);
      const std::u16string before = ToU16String(string.Get());
      const uintptr_t* args = c.args.empty() ? nullptr : c.args.data();
      ASSERT_EQ(string->Format(c.format.c_str(), args), c.result);
      if (c.result == S_OK) {
        EXPECT_EQ(string->GetLength(), IString::kMaxLength);
        EXPECT_EQ(string->GetChar(IString::kMaxLength), 0u);
      } else {
        EXPECT_EQ(ToU16String(string.Get()), before);
        EXPECT_EQ(IsWide(string.Get()), storage == Storage::kWide);
      }
    }
  }
}

TEST_F(FormatTest, ArgumentsThatReferToTheTargetReadItsOldContent) {
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    SCOPED_TRACE(StorageName(storage));
    Ref<IString> string = Target(storage);
    const std::u16string old = ToU16String(string.Get());
    const void* buffer = nullptr;
    uint8_t isWide = 0;
    ASSERT_EQ(string->GetBuffer(&buffer, &isWide), S_OK);

    // The object itself, often enough to outgrow its buffer.
    std::vector<uintptr_t> self(8, Slot(string.Get()));
    ASSERT_EQ(string->Format(u"%z/%z/%z/%z/%z/%z/%z/%-30z|", self.data()), S_OK);
    std::u16string expected;
    for (int i = 0; i < 7; ++i) expected += old + u"/";
    expected += old + std::u16string(30 - old.size(), u' ') + u"|";
    EXPECT_EQ(ToU16String(string.Get()), expected);
  }
}

TEST_F(FormatTest, PointersIntoTheTargetsBufferReadItsOldContent) {
  // 8-bit target: an s argument inside its buffer.
  Ref<IString> narrow = Narrow("hello world");
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  ASSERT_EQ(narrow->GetBuffer(&buffer, &isWide), S_OK);
  const char* text = static_cast<const char*>(buffer);
  const uintptr_t narrowArgs[] = {Slot(text + 6), Slot(text), Slot(text + 6)};
  const std::u16string padding(200, u'.');  // outgrows the buffer
  const std::u16string narrowFormat = u"%s, %s! %C" + padding;
  const uintptr_t widening[] = {narrowArgs[0], narrowArgs[1], 0x263A};
  ASSERT_EQ(narrow->Format(narrowFormat.c_str(), widening), S_OK);
  EXPECT_EQ(ToU16String(narrow.Get()), u"world, hello world! \u263A" + padding);

  // 16-bit target: an S argument and the format itself inside its buffer.
  Ref<IString> wide = Wide(u"\u263A%d%S");
  ASSERT_EQ(wide->GetBuffer(&buffer, &isWide), S_OK);
  ASSERT_NE(isWide, 0);
  const auto* format = static_cast<const char16_t*>(buffer);
  const uintptr_t wideArgs[] = {12345, Slot(format)};
  ASSERT_EQ(wide->Format(format, wideArgs), S_OK);
  EXPECT_EQ(ToU16String(wide.Get()), u"\u263A12345\u263A%d%S");
}

TEST_F(FormatTest, PreviousContentIsReplacedNotAppended) {
  for (Storage storage : {Storage::kNarrow, Storage::kWide}) {
    Ref<IString> string = Target(storage);
    const uintptr_t args[] = {1};
    ASSERT_EQ(string->Format(u"%d", args), S_OK);
    ASSERT_EQ(string->Format(u"x", args), S_OK);
    EXPECT_EQ(ToU16String(string.Get()), u"x");
  }
}

}  // namespace
}  // namespace kivo
