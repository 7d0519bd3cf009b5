// The Gregorian calendar of the date objects: month tables, leap years, day numbers.
#pragma once

#include <cassert>
#include <cstdint>

namespace kivo {

// Indexed [leap][month]; entry 0 is never read. Entry 13 is the year's length.
inline constexpr int16_t kDaysBeforeMonth[2][14] = {
    {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366}};
inline constexpr int8_t kDaysInMonth[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                               {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// 1 for a leap year, else 0; year 0 is a leap year.
[[nodiscard]] constexpr int IsLeapYear(int32_t year) {
  return (year % 4 == 0 && (year % 100 != 0 || year % 400 == 0)) ? 1 : 0;
}

// The days in the years 1 to `year`: 365y + y/4 - y/100 + y/400. Also gives
// -366 for year -1, so that year 0 counts back from day 0.
[[nodiscard]] constexpr int32_t DaysBeforeYear(int32_t year) {
  int32_t quarters = year >> 2;
  int32_t centuries = quarters / 25;
  return 365 * year + quarters - centuries + (centuries >> 2);
}

// True when month and day name a day of `year`.
[[nodiscard]] constexpr bool IsValidMonthDay(int32_t year, uint32_t month, uint32_t day) {
  return month >= 1 && month <= 12 && day >= 1 &&
         day <= static_cast<uint32_t>(kDaysInMonth[IsLeapYear(year)][month]);
}

// The proleptic Gregorian day count: 0001-01-01 is day 1, 2000-01-01 day 730120.
[[nodiscard]] constexpr int32_t DayNumber(int32_t year, uint32_t month, uint32_t day) {
  assert(month >= 1 && month <= 12);
  return DaysBeforeYear(year - 1) + kDaysBeforeMonth[IsLeapYear(year)][month] +
         static_cast<int32_t>(day);
}

// 0 for Sunday to 6 for Saturday. Day 1 is a Monday; days before it (year
// 0) keep the seven-day cycle.
[[nodiscard]] constexpr uint32_t DayOfWeek(int32_t dayNumber) {
  int32_t remainder = dayNumber % 7;
  return static_cast<uint32_t>(remainder < 0 ? remainder + 7 : remainder);
}

// 1 to 365, or 366 in a leap year.
[[nodiscard]] constexpr uint32_t DayOfYear(int32_t year, uint32_t month, uint32_t day) {
  assert(month >= 1 && month <= 12);
  return static_cast<uint32_t>(kDaysBeforeMonth[IsLeapYear(year)][month]) + day;
}

static_assert(DayNumber(1, 1, 1) == 1);
static_assert(DayNumber(2000, 1, 1) == 730120);
static_assert(DayNumber(0, 12, 31) == 0);

}  // namespace kivo
