// Capacities: rounding, Reserve, Widen and Narrow in place, Compact; ClampRange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"
#include "strings/ClampRange.h"
#include "strings/StringFactory.h"

namespace kivo {
namespace {

constexpr uint32_t kAllUnits = IString::kToEnd;

// Works on CStringObject itself and not on IString, because the tests read capacity, isWide and
// the factory's pool.
class StringCapacity : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(AcquireHost(&host), S_OK); }
  void TearDown() override {
    // Tests that never call Make, or release the string themselves, leave null here. The string
    // goes before the host, whose factory keeps the pool it may return to.
    if (string != nullptr) string->Release();
    host->Release();
  }
  void Make(const char* text) {
    string = host->stringFactory->CreateFromNarrow(text, CStringObject::kMeasure, host);
    ASSERT_NE(string, nullptr);
  }

  CHost* host = nullptr;
  CStringObject* string = nullptr;
};

// A buffer takes length plus one characters, times two when 16-bit, rounded up to a multiple of
// four. "abcd" needs 5 bytes and gets 8; U+263A followed by "bcd" needs 10 and gets 12.
TEST_F(StringCapacity, CreationRoundsTheBufferUpToFourBytes) {
  struct Case {
    const char16_t* text;
    uint32_t capacity;
  };
  // All held until the end, so that none reuses another's pooled buffer.
  std::vector<CStringObject*> held;
  for (const Case& c : {Case{u"", 4}, Case{u"abc", 4}, Case{u"abcd", 8}, Case{u"\u263A", 4},
                        Case{u"\u263Ab", 8}, Case{u"\u263Abcd", 12}}) {
    CStringObject* made =
        host->stringFactory->CreateFromWide(c.text, CStringObject::kMeasure, host);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->capacity, c.capacity) << std::u16string(c.text).size();
    held.push_back(made);
  }
  for (CStringObject* made : held) made->Release();
}

TEST_F(StringCapacity, ReserveGrowsExactlyAndNeverBelowTheLength) {
  Make("abcdef");  // 8 bytes
  // Room for 2 characters is less than the 6 present, so the buffer stays as it is and the text
  // isn't cut.
  ASSERT_EQ(string->Reserve(2, 0), S_OK);
  EXPECT_EQ(string->capacity, 8u);
  // 10 characters and a NUL are 11 bytes, rounded to 12; counted as 16-bit they are 22, rounded to
  // 24.
  ASSERT_EQ(string->Reserve(10, 0), S_OK);
  EXPECT_EQ(string->capacity, 12u);
  ASSERT_EQ(string->Reserve(10, 1), S_OK);
  EXPECT_EQ(string->capacity, 24u);
  EXPECT_EQ(string->isWide, 0);
  EXPECT_STREQ(string->NarrowChars(), "abcdef");
  // 65,533 units of two bytes are 131,066, rounded to 131,068. The refused request after it must
  // leave this capacity alone.
  ASSERT_EQ(string->Reserve(65532, 1), S_OK);
  EXPECT_EQ(string->capacity, 131068u);
  EXPECT_EQ(string->Reserve(65533, 0), E_OUTOFMEMORY);
  EXPECT_EQ(string->capacity, 131068u);
}

TEST_F(StringCapacity, WidenAndNarrowKeepTheObjectAndItsCharacters) {
  Make("a\xE9z");
  CStringObject* before = string;
  ASSERT_EQ(string->Widen(), S_OK);
  EXPECT_EQ(string, before);
  EXPECT_EQ(string->isWide, 1);
  // Three characters and a NUL fit 4 bytes in 8-bit storage and need 8 in 16-bit storage. Narrow
  // keeps the 8, and only Compact returns to 4.
  EXPECT_EQ(string->capacity, 8u);
  EXPECT_EQ(std::u16string(string->WideChars()), u"a\u00E9z");
  ASSERT_EQ(string->Narrow(), S_OK);
  EXPECT_EQ(string->isWide, 0);
  EXPECT_EQ(string->capacity, 8u) << "Narrow leaves the capacity";
  EXPECT_STREQ(string->NarrowChars(), "a\xE9z");
  ASSERT_EQ(string->Compact(), S_OK);
  EXPECT_EQ(string->capacity, 4u);
}

// Format reserves as Reserve counts, for the larger of the new and the old
// length: widening 126 characters makes room for 127 16-bit ones, a buffer
// of 256 bytes, which is freed rather than pooled at release. The old
// length may be the 65,535 characters a string is created with.
TEST_F(StringCapacity, WideningFormatReservesForTheOldLengthToo) {
  struct Case {
    size_t oldLength;
    uint32_t capacity;
  };
  // 65,535 characters and a NUL take 65,536 units, or 0x20000 bytes, which is more than Reserve
  // itself would grant.
  for (const Case& c : {Case{126, 256}, Case{0xFFFF, 0x20000}}) {
    SCOPED_TRACE(c.oldLength);
    Make(std::string(c.oldLength, 'a').c_str());
    // %C takes the character itself from its slot, not a pointer to it.
    const uintptr_t args[] = {0x263A};
    ASSERT_EQ(string->Format(u"%C", args), S_OK);
    EXPECT_EQ(string->isWide, 1);
    EXPECT_EQ(std::u16string(string->WideChars()), u"\u263A");
    EXPECT_EQ(string->capacity, c.capacity);
    // Read before the release, so that an unchanged count proves the large buffer didn't enter the
    // pool.
    const uint32_t pooled = host->stringFactory->freeCount;
    string->Release();
    // Null keeps TearDown from releasing the string a second time.
    string = nullptr;
    EXPECT_EQ(host->stringFactory->freeCount, pooled);
  }
}

TEST_F(StringCapacity, NeedsWideLooksAtTheGivenCharactersOrUpToTheNul) {
  const char16_t text[] = u"ab\u0100";
  // The count of 2 stops just before U+0100 and a count of 3 includes it; without a count the scan
  // runs to the NUL.
  EXPECT_FALSE(CStringObject::NeedsWide(text, 2));
  EXPECT_TRUE(CStringObject::NeedsWide(text, 3));
  EXPECT_TRUE(CStringObject::NeedsWide(text));
  // 0xFF is the last character that still fits 8 bits.
  EXPECT_FALSE(CStringObject::NeedsWide(u"\u00FF\u00FF"));
  EXPECT_FALSE(CStringObject::NeedsWide(u""));
}

TEST_F(StringCapacity, EditsGrowExactlyBelow256BytesThenByDoubling) {
  Make("");
  std::vector<uint32_t> largeCapacities;
  // Appending one character at a time exposes each growth step; a longer append could jump over
  // several.
  for (uint32_t length = 1; length <= IString::kMaxLength; ++length) {
    ASSERT_EQ(string->AppendText(u"x", 0, 1, 1), S_OK);
    // The expected size is the 16-bit one, as the appended text is passed as 16-bit.
    const uint32_t exact = BufferBytes(length, 1);
    if (exact < CStringObject::kGrowthBytes) {
      ASSERT_EQ(string->capacity, exact) << length;
    } else if (largeCapacities.empty() || largeCapacities.back() != string->capacity) {
      // From here the capacity may exceed the need, and only a change is recorded, so the vector's
      // size counts the growths.
      ASSERT_GE(string->capacity, exact) << length;
      largeCapacities.push_back(string->capacity);
    }
  }
  EXPECT_EQ(largeCapacities.back(), BufferBytes(IString::kMaxLength, 1)) << "capped at the limit";
  // Doubling from 256 to 65,536 passes through nine capacities, and the limit of 131,068 makes
  // ten. Growing exactly would give thousands.
  EXPECT_LE(largeCapacities.size(), 10u) << "one growth per doubling";
  EXPECT_EQ(string->GetLength(), IString::kMaxLength);
  EXPECT_EQ(string->AppendText(u"x", 0, 1, 1), E_OUTOFMEMORY);
  ASSERT_EQ(string->Compact(), S_OK);
  EXPECT_EQ(string->capacity, BufferBytes(IString::kMaxLength, 1));
  ASSERT_EQ(string->Remove(10, IString::kToEnd), S_OK);
  ASSERT_EQ(string->Compact(), S_OK);
  // 10 characters and a NUL are 11 bytes in 8-bit storage, rounded to 12; in 16-bit storage it
  // would be 24.
  EXPECT_EQ(string->capacity, 12u) << "Compact shrinks to the exact size";
}

TEST_F(StringCapacity, AnAppendThatMustWidenKeepsTheTextItFound) {
  Make(std::string(300, 'a').c_str());
  // The 300 characters already present have to be converted to 16-bit in the same call that makes
  // room for the new ones, so a mix-up of the two steps would damage them.
  ASSERT_EQ(string->AppendText(u"bc\u263Ad", 0, kAllUnits, 1), S_OK);
  EXPECT_EQ(string->isWide, 1);
  EXPECT_EQ(std::u16string(string->WideChars()), std::u16string(300, u'a') + u"bc\u263Ad");
}

TEST(ClampRange, KeepsEveryRangeInsideTheLength) {
  struct Case {
    uint32_t length, start, count, clampedStart, clampedCount;
  };
  // A count of 0xFFFFFFFF means up to the end, although 2 + 0xFFFFFFFF wraps to 1 as well. Any
  // other wrapping sum gives an empty range: 2 + 0xFFFFFFFE is 0.
  for (const Case& c : {Case{5, 7, 3, 5, 0}, Case{5, 2, 0xFFFFFFFF, 2, 3},
                        Case{5, 2, 0x80000000, 2, 3}, Case{5, 0, 5, 0, 5}, Case{5, 1, 2, 1, 2},
                        Case{5, 0xFFFFFFFF, 1, 5, 0}, Case{0, 0, 0xFFFFFFFF, 0, 0},
                        // start + count wraps: empty
                        Case{5, 2, 0xFFFFFFFE, 2, 0}, Case{5, 5, 0xFFFFFFFB, 5, 0}}) {
    // ClampRange changes both values in place, so it gets copies and the case stays intact for the
    // messages.
    uint32_t start = c.start;
    uint32_t count = c.count;
    ClampRange(c.length, start, count);
    EXPECT_EQ(start, c.clampedStart) << c.length << "," << c.start << "," << c.count;
    EXPECT_EQ(count, c.clampedCount) << c.length << "," << c.start << "," << c.count;
  }
}

}  // namespace
}  // namespace kivo
