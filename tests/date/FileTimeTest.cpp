// The platform's calendar <-> 100-ns time conversion, against std::chrono.
#include <gtest/gtest.h>

#include <chrono>
#include <random>

#include "Platform/Clock.h"

namespace kivo::platform {
namespace {

using namespace std::chrono;

// 100-ns intervals, counted from 1601-01-01.
using FileDuration = duration<int64_t, std::ratio<1, 10'000'000>>;
// Checks a pair of conversions between calendar fields and a count of 100-ns ticks against
// std::chrono, in both directions. Fixed cases pin the two ends of the range and the refusal of
// impossible dates; random instants then cover the span between. std::chrono supplies the expected
// value as a tick count from kEpoch, so the code under test is never its own reference.
constexpr sys_days kEpoch = sys_days{year{1601} / 1 / 1};

SystemTime Fields(int y, unsigned mo, unsigned d, unsigned h = 0, unsigned mi = 0, unsigned s = 0,
                  unsigned ms = 0) {
  // The 0 in third place is the weekday, which sits between month and day.
  return SystemTime{static_cast<uint16_t>(y), static_cast<uint16_t>(mo), 0,
                    static_cast<uint16_t>(d), static_cast<uint16_t>(h),  static_cast<uint16_t>(mi),
                    static_cast<uint16_t>(s), static_cast<uint16_t>(ms)};
}

TEST(FileTime, RangeEndsAreExact) {
  // Starts at 1 so that the expected 0 proves the call wrote its result.
  uint64_t time = 1;
  ASSERT_TRUE(SystemTimeToFileTime(Fields(1601, 1, 1), &time));
  EXPECT_EQ(time, 0u);

  ASSERT_TRUE(SystemTimeToFileTime(Fields(30827, 12, 31, 23, 59, 59, 999), &time));
  auto last =
      sys_days{year{30827} / 12 / 31} + hours{23} + minutes{59} + seconds{59} + milliseconds{999};
  EXPECT_EQ(time, static_cast<uint64_t>(FileDuration{last - kEpoch}.count()));

  SystemTime back{};
  EXPECT_TRUE(FileTimeToSystemTime(time + 9'999, &back));  // sub-millisecond: dropped
  EXPECT_EQ(back.year, 30827);
  EXPECT_EQ(back.milliseconds, 999);
  // 10,000 ticks are one full millisecond, which would lead into year 30828.
  EXPECT_FALSE(FileTimeToSystemTime(time + 10'000, &back));
  EXPECT_FALSE(FileTimeToSystemTime(UINT64_MAX, &back));
}

TEST(FileTime, FieldsOutOfRangeAreRefused) {
  const SystemTime cases[] = {
      Fields(1600, 12, 31),      Fields(30828, 1, 1),          Fields(2004, 0, 1),
      Fields(2004, 13, 1),       Fields(2004, 1, 0),           Fields(2003, 2, 29),
      Fields(1900, 2, 29),       Fields(2004, 4, 31),          Fields(2004, 1, 1, 24),
      Fields(2004, 1, 1, 0, 60), Fields(2004, 1, 1, 0, 0, 60), Fields(2004, 1, 1, 0, 0, 0, 1000),
  };
  for (const SystemTime& fields : cases) {
    // The 7 must survive: a refused conversion leaves the output untouched.
    uint64_t time = 7;
    EXPECT_FALSE(SystemTimeToFileTime(fields, &time))
        << fields.year << '-' << fields.month << '-' << fields.day << ' ' << fields.hour;
    EXPECT_EQ(time, 7u);
  }
  uint64_t time = 0;
  // 2000 divides by 400 and so has a 29 February, unlike 1900 above.
  EXPECT_TRUE(SystemTimeToFileTime(Fields(2000, 2, 29), &time));
}

TEST(FileTime, RandomTimesMatchTheCalendarBothWays) {
  std::mt19937_64 engine(1601);
  // 10,674,942 days of 864,000,000,000 ticks, about 9.22315e18, just fit in int64_t.
  auto end = FileDuration{sys_days{year{30828} / 1 / 1} - kEpoch}.count();
  std::uniform_int_distribution<int64_t> instants(0, end - 1);
  for (int i = 0; i < 50000; ++i) {
    int64_t ticks = instants(engine);
    // The fields hold nothing finer than milliseconds, so the expected instant is rounded down
    // first. Ticks of 12,345 become 1 ms and convert back to 10,000, not 12,345.
    auto instant = floor<milliseconds>(kEpoch + FileDuration{ticks});
    sys_days day = floor<days>(instant);
    year_month_day ymd{day};
    hh_mm_ss clock{instant - day};

    SystemTime fields{};
    ASSERT_TRUE(FileTimeToSystemTime(static_cast<uint64_t>(ticks), &fields)) << ticks;
    EXPECT_EQ(fields.year, int{ymd.year()});
    EXPECT_EQ(fields.month, unsigned{ymd.month()});
    EXPECT_EQ(fields.day, unsigned{ymd.day()});
    EXPECT_EQ(fields.dayOfWeek, weekday{day}.c_encoding());
    EXPECT_EQ(fields.hour, clock.hours().count());
    EXPECT_EQ(fields.minute, clock.minutes().count());
    EXPECT_EQ(fields.second, clock.seconds().count());
    EXPECT_EQ(fields.milliseconds, clock.subseconds().count());

    uint64_t back = 0;
    ASSERT_TRUE(SystemTimeToFileTime(fields, &back));
    EXPECT_EQ(back, static_cast<uint64_t>(FileDuration{instant - kEpoch}.count()));
  }
}

}  // namespace
}  // namespace kivo::platform
