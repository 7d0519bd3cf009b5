// The host's utility services through the shared library: memory, handles, ticks, figures.
#include <gtest/gtest.h>
#include <time.h>

#include <cstring>
#include <fstream>
#include <string>

#include "HostTest.h"
#include "TestEnvironment.h"
#include "kivo/Kivo.h"

namespace kivo::test {
namespace {

// Exercises the host's memory, handle, tick and memory-figure calls, and its alert with a break,
// through the interface a client would use. The tests follow a block through allocation, resizing
// and freeing, checking both the result code and what happens to the caller's pointer. S_FALSE
// marks the calls that had nothing to do or left no block. Ticks and memory figures are live
// values, so they are checked against bounds and not constants.
class ServicesTest : public HostTest {};

TEST_F(ServicesTest, AllocOfNothingAllocatesNothing) {
  // The variable's own address serves as a marker: finding it unchanged shows that a request for 0
  // bytes writes nothing, not even null.
  void* block = &block;
  EXPECT_EQ(host->Alloc(&block, 0), S_FALSE);
  EXPECT_EQ(block, &block);
  EXPECT_EQ(host->HandleAlloc(&block, 0), S_FALSE);
  EXPECT_EQ(block, &block);
}

// Free takes the pointer's address and nulls it, which is how the second call can tell that there
// is nothing left to free.
TEST_F(ServicesTest, FreeNullsThePointerAndReportsASecondFree) {
  void* block = nullptr;
  ASSERT_EQ(host->Alloc(&block, 64), S_OK);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 64);  // the whole block is ours
  EXPECT_EQ(host->Free(&block), S_OK);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(host->Free(&block), S_FALSE);
}

TEST_F(ServicesTest, ReallocGrowsKeepingTheContents) {
  void* block = nullptr;
  EXPECT_EQ(host->Realloc(&block, 4), S_OK);  // a null block is allocated
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "abcd", 4);
  // Growing from 4 bytes to 1 MiB will usually move the block, so the contents have to be copied
  // along.
  EXPECT_EQ(host->Realloc(&block, 1 << 20), S_OK);
  EXPECT_EQ(std::memcmp(block, "abcd", 4), 0);
  // Size 0 frees the block and nulls the pointer. The repeat then finds a null pointer and size 0,
  // and allocates nothing.
  EXPECT_EQ(host->Realloc(&block, 0), S_FALSE);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(host->Realloc(&block, 0), S_FALSE);
  EXPECT_EQ(block, nullptr);
}

TEST_F(ServicesTest, MemMoveHandlesOverlapAndMemFillSetsBytes) {
  char text[] = "0123456789";
  // The destination overlaps the end of the source. A plain forward copy would read bytes it had
  // already overwritten and repeat "01"; the right result puts "012345" after the first two
  // characters.
  EXPECT_EQ(host->MemMove(text + 2, text, 6), S_OK);
  EXPECT_STREQ(text, "0101234589");
  // Now the overlap runs the other way: the five characters "12345" at index 3 move to the front,
  // and the last five stay as they were.
  EXPECT_EQ(host->MemMove(text, text + 3, 5), S_OK);
  EXPECT_STREQ(text, "1234534589");
  const uint8_t fill = '*';
  EXPECT_EQ(host->MemFill(text + 1, &fill, 3), S_OK);
  EXPECT_STREQ(text, "1***534589");
}

TEST_F(ServicesTest, HandlesAreTheBlocksThemselves) {
  void* handle = nullptr;
  ASSERT_EQ(host->HandleAlloc(&handle, 8), S_OK);
  std::memcpy(handle, "........", 8);
  void* locked = nullptr;
  EXPECT_EQ(host->HandleLock(handle, &locked), S_OK);
  EXPECT_EQ(locked, handle);
  // Writes 3 bytes at offset 3, turning "........" into "...xyz..". The change is seen through the
  // locked pointer because both are the same block.
  EXPECT_EQ(host->HandleWrite(handle, 3, "xyz", 3), S_OK);
  EXPECT_EQ(std::memcmp(locked, "...xyz..", 8), 0);
  EXPECT_EQ(host->HandleUnlock(handle), S_OK);

  // The block may move here, so from now on the test reads through the handle and leaves the old
  // locked pointer alone.
  EXPECT_EQ(host->HandleRealloc(&handle, 4096), S_OK);
  EXPECT_EQ(std::memcmp(handle, "...xyz..", 8), 0);
  // Blocks of the two kinds are interchangeable.
  void* block = handle;
  EXPECT_EQ(host->Free(&block), S_OK);
  ASSERT_EQ(host->Alloc(&block, 16), S_OK);
  EXPECT_EQ(host->HandleFree(&block), S_OK);
  EXPECT_EQ(block, nullptr);
  EXPECT_EQ(host->HandleFree(&block), S_FALSE);
}

TEST_F(ServicesTest, TicksFollowTheMonotonicClock) {
  auto monotonicMilliseconds = [] {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds, cut to 32 bits so that they wrap at the same point as the ticks.
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                                 static_cast<uint64_t>(now.tv_nsec) / 1'000'000);
  };
  uint32_t before = monotonicMilliseconds();
  // Read between the two clock readings, which gives it a lower and an upper bound.
  uint32_t ticks = host->GetTicks();
  uint32_t after = monotonicMilliseconds();
#ifdef _WIN32
  // GetTickCount moves in steps of about 16 ms: it may lag by one.
  constexpr uint32_t kTickStep = 16;
#else
  constexpr uint32_t kTickStep = 0;
#endif
  // Differences, so that the wrap at 32 bits does not matter.
  const uint32_t earliest = before - kTickStep;
  // One unsigned comparison checks both bounds. With earliest 100, ticks 103 and after 105 it is 3
  // <= 5. Ticks of 99 would give 99 - 100 = 0xFFFFFFFF and fail.
  EXPECT_LE(ticks - earliest, after - earliest);
}

TEST_F(ServicesTest, ReservedSlotAnswersZero) {
  // Starts nonzero so that the 0 must have been written by the call.
  uint32_t value = 77;
  EXPECT_EQ(host->Reserved33(5, &value), S_OK);
  EXPECT_EQ(value, 0u);
}

TEST_F(ServicesTest, MemoryFiguresComeInPairs) {
  uint32_t total = 0, total2 = 0, available = 0, available2 = 0;
  EXPECT_EQ(host->GetTotalMemory(&total), S_OK);
  EXPECT_EQ(host->GetFreeMemory(&available), S_OK);
  EXPECT_EQ(host->GetTotalMemory2(&total2), S_OK);
  EXPECT_EQ(host->GetFreeMemory2(&available2), S_OK);
  EXPECT_GT(total, 0u);
  EXPECT_EQ(total2, total);
  EXPECT_LE(available, total);
  // Free memory moves between two readings; by little.
  EXPECT_NEAR(static_cast<double>(available2), static_cast<double>(available), total / 20.0);
}

TEST_F(ServicesTest, AlertAndBreakShowsTheTextWithoutADebugger) {
  // Declared before the two environment settings, so it is destroyed after them and the folder
  // outlives their use of its paths.
  TempDirectory folder;
  ScopedEnvironment alerts("KIVO_ALERT_LOG", (folder / "alerts.log").string());
  ScopedEnvironment debugger("KIVO_DEBUG_LOG", (folder / "debug.log").string());
  host->AlertAndBreak(1, 2, 3, "Disk \xE9jected");
  // A file that cannot be opened reads as an empty string, so a missing log fails the comparison
  // below.
  auto read = [](const std::filesystem::path& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };
  // The byte 0xE9 is written as UTF-8, 0xC3 0xA9. The alert log puts the caption before the text;
  // the debug log has the text alone.
  EXPECT_EQ(read(folder / "alerts.log"), "Alert: Disk \xC3\xA9jected\n");
  EXPECT_EQ(read(folder / "debug.log"), "Disk \xC3\xA9jected\n");
}

}  // namespace
}  // namespace kivo::test
