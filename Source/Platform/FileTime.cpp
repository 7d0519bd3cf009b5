// FileTime: exact conversion between calendar fields and 100-ns intervals since 1601.
#include <cassert>

#include "Platform/Clock.h"

namespace kivo::platform {
namespace {

// Converts between calendar fields and a 64-bit count of ticks by way of a day number that starts
// at 0000-03-01. SystemTimeToFileTime checks every field it uses, then subtracts kEpochDay to
// count from 1601; FileTimeToSystemTime adds it back and undoes the same arithmetic. Both cover
// the years 1601 to 30827 and leave the output untouched when they return false.
constexpr uint32_t kFirstYear = 1601;
constexpr uint32_t kLastYear = 30827;

constexpr bool IsLeap(uint32_t year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Months alternate 31 and 30 days, and month / 8 flips the pattern from August on: July gives 7
// and August 8 + 1 = 9, both odd, so both have 31.
constexpr uint32_t DaysInMonth(uint32_t year, uint32_t month) {
  if (month == 2) return IsLeap(year) ? 29 : 28;
  return 30 + ((month + month / 8) & 1);
}

// Days from 0000-03-01 to the given day of the proleptic Gregorian
// calendar. Counting years from March puts the leap day last, so a year's
// days follow from the month alone; 400 years repeat exactly.
constexpr uint64_t DaysFromMarchZero(uint32_t year, uint32_t month, uint32_t day) {
  assert(month >= 1 && month <= 12 && day >= 1);
  // January and February belong to the March year before: 1601-01-01 has marchYear 1600,
  // marchMonth 10 and dayOfYear 306.
  uint32_t marchYear = month <= 2 ? year - 1 : year;
  uint32_t era = marchYear / 400;
  uint32_t yearOfEra = marchYear % 400;
  uint32_t marchMonth = month <= 2 ? month + 9 : month - 3;
  // (153 * m + 2) / 5 is the number of days before month m: 0 for March, 31 for April, 61 for May.
  uint32_t dayOfYear = (153 * marchMonth + 2) / 5 + day - 1;
  uint32_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  return uint64_t{era} * 146097 + dayOfEra;
}

constexpr uint64_t kEpochDay = DaysFromMarchZero(kFirstYear, 1, 1);
// The first day past the range, so comparisons against it are exclusive.
constexpr uint64_t kEndDay = DaysFromMarchZero(kLastYear + 1, 1, 1);

static_assert(DaysFromMarchZero(1970, 1, 1) - kEpochDay == 134774);

}  // namespace

bool SystemTimeToFileTime(const SystemTime& time, uint64_t* fileTime) {
  if (time.year < kFirstYear || time.year > kLastYear) return false;
  if (time.month < 1 || time.month > 12) return false;
  // DaysInMonth relies on the month check above. dayOfWeek is never looked at.
  if (time.day < 1 || time.day > DaysInMonth(time.year, time.month)) return false;
  if (time.hour > 23 || time.minute > 59 || time.second > 59 || time.milliseconds > 999) {
    return false;
  }
  uint64_t days = DaysFromMarchZero(time.year, time.month, time.day) - kEpochDay;
  uint64_t milliseconds =
      ((uint64_t{time.hour} * 60 + time.minute) * 60 + time.second) * 1000 + time.milliseconds;
  *fileTime = days * kFileTimeTicksPerDay + milliseconds * kFileTimeTicksPerMillisecond;
  return true;
}

bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* time) {
  uint64_t days = fileTime / kFileTimeTicksPerDay;
  if (days >= kEndDay - kEpochDay) return false;
  // Ticks below a whole millisecond are dropped here.
  uint64_t milliseconds = fileTime % kFileTimeTicksPerDay / kFileTimeTicksPerMillisecond;

  // The inverse of DaysFromMarchZero.
  uint64_t dayNumber = days + kEpochDay;
  uint32_t era = static_cast<uint32_t>(dayNumber / 146097);
  uint32_t dayOfEra = static_cast<uint32_t>(dayNumber % 146097);
  // Takes out the leap days before dividing by 365. The era's last day, 146096, gives (146096 -
  // 100 + 4 - 1) / 365 = 399; without the corrections it would give 400.
  uint32_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  uint32_t marchMonth = (5 * dayOfYear + 2) / 153;
  uint32_t day = dayOfYear - (153 * marchMonth + 2) / 5 + 1;
  uint32_t month = marchMonth < 10 ? marchMonth + 3 : marchMonth - 9;
  uint32_t year = era * 400 + yearOfEra + (month <= 2 ? 1 : 0);

  time->year = static_cast<uint16_t>(year);
  time->month = static_cast<uint16_t>(month);
  time->day = static_cast<uint16_t>(day);
  // 1601-01-01 was a Monday.
  time->dayOfWeek = static_cast<uint16_t>((days + 1) % 7);
  time->hour = static_cast<uint16_t>(milliseconds / 3'600'000);
  time->minute = static_cast<uint16_t>(milliseconds / 60'000 % 60);
  time->second = static_cast<uint16_t>(milliseconds / 1000 % 60);
  time->milliseconds = static_cast<uint16_t>(milliseconds % 1000);
  return true;
}

}  // namespace kivo::platform
