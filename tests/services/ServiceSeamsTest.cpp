// The host's services with the platform replaced: heap exhaustion, the clock, alerts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "FailingHeap.h"
#include "Platform/Clock.h"
#include "Platform/Heap.h"
#include "Platform/MemoryStatus.h"
#include "RecordingAlerts.h"
#include "exports/HostAcquisition.h"
#include "kivo/Kivo.h"

namespace kivo::test {
namespace {

// A module object that only counts: it stands in an unused-module list.
class CountingModule final : public IModule {
 public:
  HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
  uint32_t AddRef() override { return ++references; }
  // The count drops but nothing is deleted, because the object is a fixture member and not a heap
  // block.
  uint32_t Release() override {
    ++releases;
    return --references;
  }
  HRESULT CreateInstance(const GUID&, IUnknown*, const GUID&, void**) override { return E_NOTIMPL; }
  HRESULT GetClassObject(const GUID&, const GUID&, void**) override { return E_NOTIMPL; }
  HRESULT Register() override { return S_OK; }
  uint32_t DeclareClasses() override { return 0; }

  // The releases are counted separately from this, so a test can tell when one happened whatever
  // the count was.
  uint32_t references = 2;  // one held elsewhere: the module stays loaded
  int releases = 0;
};

// A heap that fails a given number of requests, noting what the module had
// seen by each request.
class RecordingHeap final : public platform::Heap {
 public:
  // A refusal returns null without calling malloc.
  void* Allocate(size_t size) override { return Attempt() ? std::malloc(size) : nullptr; }
  // On a refusal realloc is not called, so the old block stays valid with its contents, as the
  // failed Realloc test needs.
  void* Resize(void* block, size_t size) override {
    return Attempt() ? std::realloc(block, size) : nullptr;
  }
  void Free(void* block) override { std::free(block); }

  // Number of coming requests to refuse. Each refusal takes one off, and at 0 requests go through
  // to the C library.
  int failures = 0;
  // May stay null, in which case 0 is noted for each request.
  const CountingModule* watched = nullptr;
  // One entry per Allocate or Resize, refused or not, so its size is also the number of requests.
  // Free adds nothing.
  std::vector<int> releasesSeen;

 private:
  // The note is made before the decision, so a refused request is listed too. With failures at 1,
  // the first call notes its entry and returns false, and the next one notes its entry and returns
  // true.
  bool Attempt() {
    releasesSeen.push_back(watched != nullptr ? watched->releases : 0);
    if (failures == 0) return true;
    --failures;
    return false;
  }
};

class HostServicesTest : public ::testing::Test {
 protected:
  // Derived fixtures call this first, since their own setup works on the acquired host.
  void SetUp() override { ASSERT_EQ(AcquireHost(&host), S_OK); }
  void TearDown() override { host->Release(); }

  CHost* host = nullptr;
};

// Members are constructed before SetUp and destroyed after TearDown, so the replaced heap is in
// place both when the host is acquired and when it is released. The heap must be declared before
// the seam that refers to it.
class HeapExhaustionTest : public HostServicesTest {
 protected:
  void SetUp() override {
    HostServicesTest::SetUp();
    heap.releasesSeen.clear();  // the host's own construction
  }

  CountingModule module;
  RecordingHeap heap;
  platform::ScopedSeam<platform::Heap> heapSeam{heap};
};

// The single failure hits the first request, noted while the module had 0 releases. The host then
// releases the unused module and asks again, which is noted with 1 release and succeeds, giving
// the list {0, 1}.
TEST_F(HeapExhaustionTest, AllocRetriesOnceAfterFreeingUnusedModules) {
  ASSERT_EQ(host->MarkModuleUnused(&module), S_FALSE);
  heap.releasesSeen.clear();  // the list's own growth
  // Watching is needed for the list to show order: without it both requests would be noted as 0,
  // and a release after the retry would look the same.
  heap.watched = &module;
  heap.failures = 1;
  void* block = nullptr;
  EXPECT_EQ(host->Alloc(&block, 32), S_OK);
  ASSERT_NE(block, nullptr);
  // The second request came after the unused module had been released.
  EXPECT_EQ(heap.releasesSeen, (std::vector<int>{0, 1}));
  EXPECT_EQ(host->Free(&block), S_OK);
}

// No module is marked unused here, yet a second request is still made, so the retry does not
// depend on there being something to release.
TEST_F(HeapExhaustionTest, AllocGivesUpAfterOneRetry) {
  // More than the two requests Alloc may make, so three refusals are left for HandleAlloc further
  // down.
  heap.failures = 5;
  // The pointer starts as its own address, a value that is not null, so finding null afterwards
  // proves that the failed call wrote it.
  void* block = &block;
  EXPECT_EQ(host->Alloc(&block, 32), E_OUTOFMEMORY);
  EXPECT_EQ(block, nullptr);
  // Checked before HandleAlloc runs, whose requests would be added to the same list.
  EXPECT_EQ(heap.releasesSeen.size(), 2u);
  block = &block;
  EXPECT_EQ(host->HandleAlloc(&block, 32), E_OUTOFMEMORY);
  EXPECT_EQ(block, nullptr);
}

// Unlike Alloc, a failed Realloc must leave the caller's pointer alone: the old block is still
// owned and still has to be freed.
TEST_F(HeapExhaustionTest, ReallocFailureKeepsTheBlockAndDoesNotRetry) {
  void* block = nullptr;
  ASSERT_EQ(host->Alloc(&block, 4), S_OK);
  std::memcpy(block, "keep", 4);
  void* const original = block;
  heap.releasesSeen.clear();
  // With one failure set, a retry would succeed and return S_OK, so the error itself already shows
  // that there was none.
  heap.failures = 1;
  EXPECT_EQ(host->Realloc(&block, 1 << 16), E_OUTOFMEMORY);
  EXPECT_EQ(block, original);
  EXPECT_EQ(std::memcmp(block, "keep", 4), 0);
  EXPECT_EQ(heap.releasesSeen.size(), 1u);
  // The refusal above used up the count, so it is set again for the handle form.
  heap.failures = 1;
  EXPECT_EQ(host->HandleRealloc(&block, 1 << 16), E_OUTOFMEMORY);
  EXPECT_EQ(block, original);
  EXPECT_EQ(host->Free(&block), S_OK);
}

// A clock whose setting succeeds for a given number of calls.
class RecordingClock final : public platform::Clock {
 public:
  void LocalTime(platform::SystemTime* time) override { *time = platform::SystemTime{}; }
  // The call is stored first and then judged by its position. With successes at 1, the first call
  // gives 1 <= 1 and succeeds, and the second gives 2 <= 1 and is refused.
  bool SetLocalTime(const platform::SystemTime& time) override {
    settings.push_back(time);
    return static_cast<int>(settings.size()) <= successes;
  }
  // A fixed value 16 below the 32-bit wrap. It also shows that the upper bit survives the trip
  // through the host.
  uint32_t Ticks() override { return 0xFFFFFFF0u; }
  bool TimeZoneBias(int32_t* bias) override {
    *bias = 0;
    return true;
  }

  // The default lets both settings made by one SetDeviceTime succeed.
  int successes = 2;
  std::vector<platform::SystemTime> settings;
};

// Adds a replaced clock and a date made by the host. The clock is declared before its seam, which
// refers to it and is destroyed first.
class DeviceTimeTest : public HostServicesTest {
 protected:
  void SetUp() override {
    HostServicesTest::SetUp();
    ASSERT_EQ(host->CreateDate(2004, 7, 27, 13, 14, 15, 16, &date), S_OK);
  }
  // Reverse of SetUp: the date goes before the host that created it.
  void TearDown() override {
    date->Release();
    HostServicesTest::TearDown();
  }

  RecordingClock clock;
  platform::ScopedSeam<platform::Clock> clockSeam{clock};
  IDate* date = nullptr;
};

// Both settings must carry the same seven fields, so the second call is a full repeat and not a
// partial correction.
TEST_F(DeviceTimeTest, SetsTheClockTwiceFromTheDate) {
  EXPECT_EQ(host->SetDeviceTime(date), S_OK);
  ASSERT_EQ(clock.settings.size(), 2u);
  for (const platform::SystemTime& time : clock.settings) {
    EXPECT_EQ(time.year, 2004);
    EXPECT_EQ(time.month, 7);
    EXPECT_EQ(time.day, 27);
    EXPECT_EQ(time.hour, 13);
    EXPECT_EQ(time.minute, 14);
    EXPECT_EQ(time.second, 15);
    EXPECT_EQ(time.milliseconds, 16);
  }
}

// With no success allowed, the first refusal ends the work after one call. With one allowed, the
// second call is made and its refusal still turns the result into E_FAIL.
TEST_F(DeviceTimeTest, EitherRefusalIsAFailure) {
  struct Case {
    int successes;
    size_t calls;
  } cases[] = {{0, 1}, {1, 2}};
  for (const Case& c : cases) {
    clock.successes = c.successes;
    // The clock judges a call by the length of this list. With the first case's entry left in, the
    // second case would be refused on its first call and still reach a size of 2, passing for the
    // wrong reason.
    clock.settings.clear();
    EXPECT_EQ(host->SetDeviceTime(date), E_FAIL);
    EXPECT_EQ(clock.settings.size(), c.calls);
  }
}

// A date object that cannot report its fields.
class BrokenDate final : public IDate {
 public:
  HRESULT QueryInterface(const GUID&, void**) override { return E_NOINTERFACE; }
  uint32_t AddRef() override { return 1; }
  // A constant count and no deletion, because the object lives on the test's stack.
  uint32_t Release() override { return 1; }
  HRESULT SetDate(int32_t, int32_t, int32_t) override { return E_FAIL; }
  // The outputs are left unwritten even when the result is S_OK, so a test should make one of the
  // two getters fail.
  HRESULT GetDate(uint32_t*, uint32_t*, uint32_t*) override { return dateResult; }
  HRESULT SetTime(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }
  HRESULT GetTime(uint32_t*, uint32_t*, uint32_t*, uint32_t*) override { return timeResult; }
  HRESULT SetUniversalTime(int32_t, int32_t, int32_t, int32_t) override { return E_FAIL; }
  HRESULT ToUniversalTime() override { return E_FAIL; }
  HRESULT ToLocalTime() override { return E_FAIL; }
  HRESULT GetDayOfWeek(uint32_t*) override { return E_FAIL; }
  HRESULT GetDayOfYear(uint32_t*) override { return E_FAIL; }
  HRESULT Clone(IDate**) override { return E_FAIL; }

  HRESULT dateResult = S_OK;
  HRESULT timeResult = S_OK;
};

// The date getter fails first, then the time getter with the date getter succeeding. Each error
// must come back unchanged, and the final check covers both calls: no setting was attempted.
TEST_F(DeviceTimeTest, ADateThatCannotReportLeavesTheClockAlone) {
  BrokenDate broken;
  broken.dateResult = E_INVALIDARG;
  EXPECT_EQ(host->SetDeviceTime(&broken), E_INVALIDARG);
  broken.dateResult = S_OK;
  broken.timeResult = E_OUTOFMEMORY;
  EXPECT_EQ(host->SetDeviceTime(&broken), E_OUTOFMEMORY);
  EXPECT_TRUE(clock.settings.empty());
}

TEST_F(DeviceTimeTest, TicksComeFromTheClock) { EXPECT_EQ(host->GetTicks(), 0xFFFFFFF0u); }

// No seam is replaced in this test, so the calls reach the platform's own clock. The range check
// has to refuse them before the machine's time could change.
TEST(PosixClock, SettingFieldsOutOfRangeIsRefusedBeforeTheClockIsTouched) {
  platform::Clock& real = platform::Seam<platform::Clock>::Get();
  // 2003 is not a leap year, so day 29 fits the general range of days but not this February.
  EXPECT_FALSE(real.SetLocalTime(platform::SystemTime{2003, 2, 0, 29, 0, 0, 0, 0}));
  EXPECT_FALSE(real.SetLocalTime(platform::SystemTime{1600, 1, 0, 1, 0, 0, 0, 0}));
  // Hours end at 23, so 24 is refused and not carried into the next day.
  EXPECT_FALSE(real.SetLocalTime(platform::SystemTime{2004, 1, 0, 1, 24, 0, 0, 0}));
}

#ifndef _WIN32
// The /proc/meminfo reader is POSIX's.
TEST(MemInfo, FiguresAreBytesCappedAt32Bits) {
  // Figures in the text are in kB, so 2048 kB becomes 2048 * 1024 = 2097152 bytes. 4194304 kB is
  // exactly 2^32 bytes, one more than 32 bits hold, and is capped at 0xFFFFFFFF, while 4194303 kB
  // still fits.
  struct Case {
    const char* text;
    uint32_t total, available;
  } cases[] = {
      {"MemTotal:        2048 kB\nMemFree:     512 kB\nMemAvailable:    1024 kB\n", 2048u * 1024,
       1024u * 1024},
      {"MemTotal:       16314444 kB\nMemAvailable:   4194304 kB\n", 0xFFFFFFFFu, 0xFFFFFFFFu},
      {"MemTotal: 4194303 kB\nMemAvailable: 99999999999999999999999 kB\n", 4194303u * 1024,
       0xFFFFFFFFu},
      {"MemTotal:        2048 kB\nMemFree:     512 kB\n", 2048u * 1024, 512u * 1024},
      {"SwapTotal: 100 kB\nMemTotalX: 5 kB\n", 0, 0},
      {"", 0, 0},
  };
  // The later rows cover odd text: a number too long for any integer type is capped, a missing
  // MemAvailable falls back to MemFree, a longer name such as MemTotalX does not count as
  // MemTotal, and empty text gives zeros.
  for (const Case& c : cases) {
    platform::MemoryFigures figures = platform::ParseMemInfo(c.text);
    EXPECT_EQ(figures.totalPhysical, c.total) << c.text;
    EXPECT_EQ(figures.availablePhysical, c.available) << c.text;
  }
}
#endif

class AlertTest : public HostServicesTest {
 protected:
  ScopedRecordingAlerts recorder;
  // Shorthand into the recorder, so it must be declared after it.
  RecordingAlerts& alerts = recorder.alerts;
};

// Each byte widens to the code of the same value: 0xE9 becomes U+00E9 and 0xFF becomes U+00FF. The
// narrow and the wide call must therefore record equal text.
TEST_F(AlertTest, NarrowTextShowsAsItsWideForm) {
  host->Alert("Caf\xE9 \xFF", 0, 0);
  host->Alert(u"Caf\u00E9 \u00FF", 1, 0);
  ASSERT_EQ(alerts.shown.size(), 2u);
  EXPECT_EQ(alerts.shown[0], u"Caf\u00E9 \u00FF");
  EXPECT_EQ(alerts.shown[1], alerts.shown[0]);
  EXPECT_EQ(alerts.captions[0], u"Alert");
  EXPECT_EQ(alerts.style, 0x50030u);
  EXPECT_EQ(alerts.output, u"Caf\u00E9 \u00FF\nCaf\u00E9 \u00FF\n");
}

TEST_F(AlertTest, WithoutMemoryForTheWideFormNothingIsShown) {
  ScopedFailingHeap failing;
  // Refusal starts in the test body, after SetUp has acquired the host, so that the acquisition is
  // not affected.
  failing.heap.RefuseAll();
  host->Alert("narrow", 0, 1);
  EXPECT_TRUE(alerts.shown.empty());
  // The last argument of the narrow call asks for a break, yet no break mark appears either: the
  // failed widening ends the call before any output.
  EXPECT_EQ(alerts.output, u"");
  host->Alert(u"wide", 1, 0);  // needs no copy
  EXPECT_EQ(alerts.shown, (std::vector<std::u16string>{u"wide"}));
  EXPECT_EQ(failing.heap.live, 0);
}

// A nonzero last argument makes Alert break, while AlertAndBreak does so even with its three
// numbers at 0. In the output the mark follows the text's newline, so the text is out before the
// break.
TEST_F(AlertTest, BreaksOnlyWhenAsked) {
  host->Alert(u"\u0416 wide", 1, 1);
  host->AlertAndBreak(0, 0, 0, "narrow");
  host->Alert("quiet", 0, 0);
  EXPECT_EQ(alerts.output, u"\u0416 wide\n<break>narrow\n<break>quiet\n");
}

}  // namespace
}  // namespace kivo::test
