// Clock: local time, ticks, the time-zone bias, calendar <-> 64-bit time, setting the clock.
#pragma once

#include <cstdint>

#include "Platform/Seam.h"

namespace kivo::platform {

// The device's calendar record; dayOfWeek is 0 for Sunday.
struct SystemTime {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};

class Clock {
 public:
  // GetLocalTime.
  virtual void LocalTime(SystemTime* time) = 0;
  // SetLocalTime (clock_settime); false for fields out of range or without
  // the right to set the clock. dayOfWeek is not read.
  virtual bool SetLocalTime(const SystemTime& time) = 0;
  // GetTickCount: milliseconds of CLOCK_MONOTONIC, cut to 32 bits.
  virtual uint32_t Ticks() = 0;
  // GetTimeZoneInformation's Bias: minutes west of universal time for the
  // standard time of TZ (universal = local + bias), whatever the season.
  // False when the zone cannot be read.
  virtual bool TimeZoneBias(int32_t* bias) = 0;

 protected:
  ~Clock() = default;
};

// 100-ns intervals in a millisecond and in a day.
inline constexpr uint64_t kFileTimeTicksPerMillisecond = 10'000;
inline constexpr uint64_t kFileTimeTicksPerDay = 86'400'000ull * kFileTimeTicksPerMillisecond;

// SystemTimeToFileTime / FileTimeToSystemTime: calendar fields <-> 100-ns
// intervals since 1601-01-01 00:00, over the years 1601 to 30827. False
// when a field, or the resulting year, is out of range. dayOfWeek is not
// read; FileTimeToSystemTime fills it and drops sub-millisecond intervals.
bool SystemTimeToFileTime(const SystemTime& time, uint64_t* fileTime);
bool FileTimeToSystemTime(uint64_t fileTime, SystemTime* time);

}  // namespace kivo::platform
