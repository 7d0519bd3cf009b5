// Clock: GetLocalTime, SetLocalTime, GetTickCount and the zone's standard bias.
#include "Platform/Clock.h"

#include <windows.h>

namespace kivo::platform {
namespace {

class Win32Clock final : public Clock {
 public:
  void LocalTime(SystemTime* time) override {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    *time = SystemTime{now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                       now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
  }

  bool SetLocalTime(const SystemTime& time) override {
    // The system would accept some fields out of range and normalise them.
    uint64_t ignored = 0;
    if (!SystemTimeToFileTime(time, &ignored)) return false;
    SYSTEMTIME target{time.year, time.month,  0,           time.day,
                      time.hour, time.minute, time.second, time.milliseconds};
    return ::SetLocalTime(&target) != FALSE;
  }

  uint32_t Ticks() override { return GetTickCount(); }

  bool TimeZoneBias(int32_t* bias) override {
    TIME_ZONE_INFORMATION zone{};
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_INVALID) return false;
    // Bias plus StandardBias: the standard time's offset whatever the season.
    *bias = static_cast<int32_t>(zone.Bias + zone.StandardBias);
    return true;
  }
};

}  // namespace

template <>
Clock& Seam<Clock>::Default() {
  static Win32Clock instance;
  return instance;
}

}  // namespace kivo::platform
