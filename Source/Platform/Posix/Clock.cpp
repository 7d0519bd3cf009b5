// Clock: the POSIX realtime and monotonic clocks and the TZ rules.
#include "Platform/Clock.h"

#include <time.h>

namespace kivo::platform {
namespace {

class PosixClock final : public Clock {
 public:
  void LocalTime(SystemTime* time) override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    // localtime_r need not notice a changed TZ on its own.
    tzset();
    if (localtime_r(&now.tv_sec, &local) == nullptr) {
      *time = SystemTime{};
      return;
    }
    time->year = static_cast<uint16_t>(local.tm_year + 1900);
    time->month = static_cast<uint16_t>(local.tm_mon + 1);
    time->dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    time->day = static_cast<uint16_t>(local.tm_mday);
    time->hour = static_cast<uint16_t>(local.tm_hour);
    time->minute = static_cast<uint16_t>(local.tm_min);
    time->second = static_cast<uint16_t>(local.tm_sec);
    time->milliseconds = static_cast<uint16_t>(now.tv_nsec / 1'000'000);
  }

  bool SetLocalTime(const SystemTime& time) override {
    // mktime would quietly normalise fields out of range.
    uint64_t ignored = 0;
    if (!SystemTimeToFileTime(time, &ignored)) return false;
    tm local{};
    local.tm_year = time.year - 1900;
    local.tm_mon = time.month - 1;
    local.tm_mday = time.day;
    local.tm_hour = time.hour;
    local.tm_min = time.minute;
    local.tm_sec = time.second;
    local.tm_isdst = -1;
    tzset();
    time_t seconds = mktime(&local);
    if (seconds == static_cast<time_t>(-1)) return false;
    timespec target{seconds, static_cast<long>(time.milliseconds) * 1'000'000};
    return clock_settime(CLOCK_REALTIME, &target) == 0;
  }

  uint32_t Ticks() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(milliseconds);
  }

  bool TimeZoneBias(int32_t* bias) override {
    // tzset leaves the zone's standard offset, in seconds west, in
    // `timezone`, whether or not daylight saving time is in force now.
    tzset();
    *bias = static_cast<int32_t>(timezone / 60);
    return true;
  }
};

}  // namespace

template <>
Clock& Seam<Clock>::Default() {
  static PosixClock instance;
  return instance;
}

}  // namespace kivo::platform
