// Date objects against std::chrono's calendar: weekday, day of year, and zone shifts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <random>

#include "DateProbe.h"

namespace kivo::test {
namespace {

using namespace std::chrono;

using DateOracleTest = DateTest;

// A reproducible stream of dates from 0001-01-01 to 9999-12-31.
class RandomDates {
 public:
  DateValue Next() {
    std::uniform_int_distribution<int> days(
        sys_days{year{1} / 1 / 1}.time_since_epoch().count(),
        sys_days{year{9999} / 12 / 31}.time_since_epoch().count());
    year_month_day ymd{sys_days{sys_days::duration{days(engine_)}}};
    std::uniform_int_distribution<uint32_t> milliseconds(0, 86'399'999);
    uint32_t ms = milliseconds(engine_);
    return DateValue{static_cast<uint32_t>(int{ymd.year()}),
                     unsigned{ymd.month()},
                     unsigned{ymd.day()},
                     ms / 3'600'000,
                     ms / 60'000 % 60,
                     ms / 1000 % 60,
                     ms % 1000};
  }

 private:
  std::mt19937 engine_{20040727};
};

sys_time<milliseconds> ToTimePoint(const DateValue& v) {
  return sys_days{year{static_cast<int>(v.year)} / static_cast<int>(v.month) /
                  static_cast<int>(v.day)} +
         hours{v.hour} + minutes{v.minute} + seconds{v.second} + milliseconds{v.millisecond};
}

DateValue FromTimePoint(sys_time<milliseconds> time) {
  sys_days day = floor<days>(time);
  year_month_day ymd{day};
  hh_mm_ss clock{time - day};
  return DateValue{static_cast<uint32_t>(int{ymd.year()}),
                   unsigned{ymd.month()},
                   unsigned{ymd.day()},
                   static_cast<uint32_t>(clock.hours().count()),
                   static_cast<uint32_t>(clock.minutes().count()),
                   static_cast<uint32_t>(clock.seconds().count()),
                   static_cast<uint32_t>(clock.subseconds().count())};
}

// The shifted date when it stays within the years the clock converts.
std::optional<DateValue> Shifted(const DateValue& v, minutes shift) {
  DateValue result = FromTimePoint(ToTimePoint(v) + shift);
  if (v.year < 1601 || result.year < 1601 || result.year > 30827) return std::nullopt;
  return result;
}

TEST_F(DateOracleTest, DayOfWeekAndDayOfYearMatchTheCalendar) {
  RandomDates dates;
  for (int i = 0; i < 20000; ++i) {
    DateValue v = dates.Next();
    IDate* date = MakeDate(v);
    ASSERT_NE(date, nullptr);
    sys_days day = floor<days>(ToTimePoint(v));
    uint32_t dayOfWeek = 99, dayOfYear = 0;
    date->GetDayOfWeek(&dayOfWeek);
    date->GetDayOfYear(&dayOfYear);
    EXPECT_EQ(dayOfWeek, weekday{day}.c_encoding()) << v;
    EXPECT_EQ(dayOfYear, (day - sys_days{year{static_cast<int>(v.year)} / 1 / 1}).count() + 1) << v;
    date->Release();
  }
}

// Zones given as rules and by name, with their standard offsets in minutes
// west. Each pair of hemispheres has one zone in daylight saving time
// whatever the season, which must not change the bias. On Windows each is
// checked by a run of its own, listed in tests/date/CMakeLists.txt.
struct Zone {
  const char* tz;
  int bias;
  bool named = false;  // looked up in the time-zone database
};
constexpr Zone kZones[] = {
    {"UTC0", 0},
    {"UTC-1", -60},
    {"EST5EDT,M3.2.0,M11.1.0", 300},
    {"NZST-12NZDT,M9.5.0,M4.1.0/3", -720},
    {"IST-5:30", -330},
    {"<-0930>9:30", 570},
    {"America/New_York", 300, true},
    {"Australia/Adelaide", -570, true},
    {"Asia/Kathmandu", -345, true},
};

TEST_F(DateOracleTest, ZoneConversionShiftsByTheStandardOffset) {
  RandomDates dates;
  int zonesChecked = 0;
  for (const Zone& zone : kZones) {
    // (A rule may hold a '/' too, before the time of a change.)
    if (zone.named &&
        !std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone.tz)) {
      continue;  // no time-zone database for named zones
    }
    zonesChecked += InZone(zone.tz, [&] {
      for (int i = 0; i < 2000; ++i) {
        DateValue local = dates.Next();
        IDate* date = MakeDate(local);
        ASSERT_NE(date, nullptr);
        std::optional<DateValue> universal = Shifted(local, minutes{zone.bias});
        EXPECT_EQ(date->ToUniversalTime(), universal ? S_OK : E_FAIL) << zone.tz << ' ' << local;
        if (universal) {
          EXPECT_EQ(ReadDate(date), *universal) << zone.tz << ' ' << local;
          EXPECT_EQ(date->ToLocalTime(), S_OK);
        } else {
          // A date that cannot be converted stays as it was, and local.
          EXPECT_EQ(date->ToLocalTime(), S_FALSE);
        }
        EXPECT_EQ(ReadDate(date), local) << zone.tz;

        // And from universal time the other way.
        ASSERT_EQ(date->SetUniversalTime(-1, -1, -1, -1), S_OK);
        std::optional<DateValue> backToLocal = Shifted(local, -minutes{zone.bias});
        EXPECT_EQ(date->ToLocalTime(), backToLocal ? S_OK : E_FAIL) << zone.tz << ' ' << local;
        EXPECT_EQ(ReadDate(date), backToLocal.value_or(local)) << zone.tz << ' ' << local;
        date->Release();
      }
    });
  }
  if (zonesChecked == 0) GTEST_SKIP() << "started in none of the zones checked";
}

TEST_F(DateOracleTest, CurrentDateIsTheLocalClock) {
  // Zones without daylight saving time, where the bias is the whole shift.
  int zonesChecked = 0;
  for (const Zone& zone : {kZones[0], kZones[1], kZones[4]}) {
    zonesChecked += InZone(zone.tz, [&] {
      auto before = floor<milliseconds>(system_clock::now());
      IDate* date = nullptr;
      ASSERT_EQ(host->CreateCurrentDate(&date), S_OK);
      auto after = floor<milliseconds>(system_clock::now());
      auto universal = ToTimePoint(ReadDate(date)) + minutes{zone.bias};
      EXPECT_GE(universal, before) << zone.tz;
      EXPECT_LE(universal, after) << zone.tz;
      date->Release();
    });
  }
  if (zonesChecked == 0) GTEST_SKIP() << "started in none of the zones checked";
}

}  // namespace
}  // namespace kivo::test
