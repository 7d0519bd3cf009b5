// Date objects when the platform lets them down: no time zone, no memory, a fixed clock.
#include <gtest/gtest.h>

#include "DateProbe.h"
#include "FailingHeap.h"
#include "Platform/Clock.h"

namespace kivo::test {
namespace {

// A clock that reads a fixed local time and may have no zone.
class FixedClock final : public platform::Clock {
 public:
  void LocalTime(platform::SystemTime* time) override { *time = now; }
  bool SetLocalTime(const platform::SystemTime&) override { return false; }
  uint32_t Ticks() override { return 0; }
  // The bias is written even when the call reports failure, so a caller that ignored the result
  // would shift the date by an hour and be caught.
  bool TimeZoneBias(int32_t* bias) override {
    *bias = 60;
    return zoneReadable;
  }

  // The third value is the weekday, 2 for Tuesday, and the 27 after it is the day.
  platform::SystemTime now{2004, 7, 2, 27, 13, 14, 15, 16};
  bool zoneReadable = true;
};

// The order of members matters: `heap` and `clockSeam` refer to members declared before them, and
// destruction in reverse ends the seam while `clock` still exists.
class DateFailureTest : public DateTest {
 protected:
  FixedClock clock;
  ScopedFailingHeap failing;
  FailingHeap& heap = failing.heap;
  platform::ScopedSeam<platform::Clock> clockSeam{clock};
};

TEST_F(DateFailureTest, CurrentDateReadsTheLocalClock) {
  IDate* date = nullptr;
  ASSERT_EQ(host->CreateCurrentDate(&date), S_OK);
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 7, 27, 13, 14, 15, 16}));
  // The clock's local time, so converting to universal time shifts it.
  EXPECT_EQ(date->ToUniversalTime(), S_OK);
  // Universal time is local time plus the bias: 13:14 + 60 minutes = 14:14.
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 7, 27, 14, 14, 15, 16}));
  date->Release();
}

TEST_F(DateFailureTest, NoZoneMeansNoConversionAndNoChange) {
  IDate* date = MakeDate({2004, 7, 27, 13});
  clock.zoneReadable = false;
  EXPECT_EQ(date->ToUniversalTime(), E_FAIL);
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 7, 27, 13}));
  // With -1 for every field this changes no value and only marks the date universal.
  ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
  EXPECT_EQ(date->ToLocalTime(), E_FAIL);
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 7, 27, 13}));
  // Still universal.
  clock.zoneReadable = true;
  EXPECT_EQ(date->ToUniversalTime(), S_FALSE);
  date->Release();
}

TEST_F(DateFailureTest, AdjustForTimeZoneIsTheFourteenthTableEntryAndLeavesTheMark) {
  IDate* date = MakeDate({2004, 12, 31, 23, 30});
  using Adjust = HRESULT (*)(IDate*, uint32_t);
  // Reads the method table through the pointer at the start of the object. Index 13 counts from 0,
  // hence the fourteenth entry.
  Adjust adjust = (*reinterpret_cast<Adjust* const*>(date))[13];
  // An argument of 1 adds the bias, carrying 23:30 into the next year, and 0 takes it away again.
  EXPECT_EQ(adjust(date, 1), S_OK);
  EXPECT_EQ(ReadDate(date), (DateValue{2005, 1, 1, 0, 30}));
  EXPECT_EQ(date->ToLocalTime(), S_FALSE);  // still local
  EXPECT_EQ(adjust(date, 0), S_OK);
  EXPECT_EQ(ReadDate(date), (DateValue{2004, 12, 31, 23, 30}));
  date->Release();
}

TEST_F(DateFailureTest, CreationWithoutMemoryReleasesTheHeldDateAndLeavesNull) {
  IDate* held = MakeDate({2004, 1, 1});
  // The second reference belongs to `holder`. The first keeps the object alive once the failing
  // call has released the other.
  held->AddRef();
  IDate* holder = held;
  const long live = heap.live;
  heap.RefuseAll();
  EXPECT_EQ(host->CreateDate(2005, 1, 1, 0, 0, 0, 0, &holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, nullptr);
  // The first call cleared `holder` and used up its reference, so both are restored for the
  // second.
  holder = held;
  held->AddRef();
  EXPECT_EQ(host->CreateCurrentDate(&holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, nullptr);
  EXPECT_EQ(heap.live, live);
  // A result of 0 shows that each failing call released exactly one reference.
  EXPECT_EQ(held->Release(), 0u);
}

TEST_F(DateFailureTest, CloneWithoutMemoryLeavesTheVariableAlone) {
  IDate* date = MakeDate({2004, 1, 1});
  IDate* other = MakeDate({2005, 1, 1});
  // `holder` shares the single reference of `other`, so the final count of 0 also shows that Clone
  // neither released nor added one.
  IDate* holder = other;
  const long live = heap.live;
  heap.RefuseAll();
  EXPECT_EQ(date->Clone(&holder), E_OUTOFMEMORY);
  EXPECT_EQ(holder, other);
  EXPECT_EQ(heap.live, live);
  EXPECT_EQ(other->Release(), 0u);
  EXPECT_EQ(date->Release(), 0u);
}

}  // namespace
}  // namespace kivo::test
