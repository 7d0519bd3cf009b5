// The factory's free list: at most 12 small records, LIFO, buffers kept and grown.
#include <gtest/gtest.h>

#include <vector>

#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"
#include "strings/StringFactory.h"

namespace kivo {
namespace {

// Creates and releases strings through a host's factory, then reads the factory's free list and
// the records' own fields directly to see what was kept. The counts expected in each test start
// from zero, so they rely on the list being empty when SetUp finishes. Strings go back before
// TearDown gives up the host.
class StringPool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AcquireHost(&host), S_OK);
    factory = host->stringFactory;
    ASSERT_NE(factory, nullptr);
  }
  void TearDown() override { host->Release(); }
  CStringObject* Make(const char* text) {
    CStringObject* string = factory->CreateFromNarrow(text, CStringObject::kMeasure, host);
    // Not ASSERT_NE, which returns without a value and so cannot be used in a function that
    // returns one.
    EXPECT_NE(string, nullptr);
    return string;
  }

  CHost* host = nullptr;
  CStringFactory* factory = nullptr;
};

TEST_F(StringPool, ThirteenthReleaseIsFreedNotPooled) {
  std::vector<CStringObject*> strings;
  // All 13 are alive at once, so none can reuse another's record.
  for (int i = 0; i < 13; ++i) strings.push_back(Make("small"));
  for (int i = 0; i < 13; ++i) {
    EXPECT_EQ(strings[i]->Release(), 0u);
    EXPECT_EQ(factory->freeCount, i < 12 ? i + 1u : 12u) << "release " << i + 1;
  }
  // Last in, first out: the 12th release comes back first.
  EXPECT_EQ(factory->freeList, strings[11]);
  CStringObject* reused = Make("again");
  EXPECT_EQ(reused, strings[11]);
  EXPECT_EQ(factory->freeCount, 11u);
  reused->Release();
}

TEST_F(StringPool, BufferOf256BytesOrMoreIsNeverPooled) {
  std::string text(255, 'b');  // 256 bytes with its NUL
  CStringObject* large = Make(text.c_str());
  EXPECT_EQ(large->capacity, 256u);
  large->Release();
  EXPECT_EQ(factory->freeCount, 0u);

  // 251 characters and the NUL make 252 bytes, already a multiple of 4 and still below 256.
  CStringObject* small = Make(std::string(251, 's').c_str());
  EXPECT_EQ(small->capacity, 252u);
  small->Release();
  EXPECT_EQ(factory->freeCount, 1u);
}

TEST_F(StringPool, ReusedRecordKeepsALargeEnoughBufferAndGrowsASmallOne) {
  CStringObject* first = Make("twenty characters...");
  void* buffer = first->buffer;
  uint32_t capacity = first->capacity;
  first->Release();
  CStringObject* shorter = Make("abc");
  ASSERT_EQ(shorter, first);
  EXPECT_EQ(shorter->buffer, buffer);
  EXPECT_EQ(shorter->capacity, capacity) << "a reused buffer is never shrunk";
  shorter->Release();

  // One symbol and 23 more characters are 24 UTF-16 units; with the NUL they take 50 bytes,
  // rounded up to 52.
  CStringObject* wide =
      factory->CreateFromWide(u"\u263A twenty-four characters", CStringObject::kMeasure, host);
  ASSERT_EQ(wide, first);
  EXPECT_EQ(wide->isWide, 1);
  EXPECT_EQ(wide->capacity, 52u);  // 2 * (25 + 1) rounded up to 4
  EXPECT_EQ(wide->owner, host);
  wide->Release();
}

TEST_F(StringPool, SaturatedCountNeverReachesZero) {
  CStringObject* string = Make("immortal");
  // Set by hand to one below the ceiling: the first AddRef reaches 0xFFFF, and from there neither
  // AddRef nor Release moves it.
  string->refCount = 0xFFFE;
  EXPECT_EQ(string->AddRef(), 0xFFFFu);
  EXPECT_EQ(string->AddRef(), 0xFFFFu) << "the count wrapped";
  EXPECT_EQ(string->Release(), 0xFFFFu);
  EXPECT_EQ(factory->freeCount, 0u);
  // Hand it back so that the test ends without a leak.
  string->refCount = 1;
  string->Release();
}

}  // namespace
}  // namespace kivo
