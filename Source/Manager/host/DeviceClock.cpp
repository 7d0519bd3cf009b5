// DeviceClock: on the clock service.
#include "host/DeviceClock.h"

#include "Platform/Clock.h"
#include "kivo/HResult.h"

namespace kivo {

// Reads a date's day and time through two calls, either of which can end the work with its own
// error, then passes them to the platform clock, which also supplies the tick count.
HRESULT SetClockFromDate(IDate* date) {
  if (date == nullptr) return E_POINTER;
  uint32_t year = 0, month = 0, day = 0;
  HRESULT result = date->GetDate(&year, &month, &day);
  if (FAILED(result)) return result;
  uint32_t hour = 0, minute = 0, second = 0, millisecond = 0;
  result = date->GetTime(&hour, &minute, &second, &millisecond);
  if (FAILED(result)) return result;
  platform::SystemTime time{};
  time.year = static_cast<uint16_t>(year);
  time.month = static_cast<uint16_t>(month);
  time.day = static_cast<uint16_t>(day);
  time.hour = static_cast<uint16_t>(hour);
  time.minute = static_cast<uint16_t>(minute);
  time.second = static_cast<uint16_t>(second);
  time.milliseconds = static_cast<uint16_t>(millisecond);
  platform::Clock& clock = platform::Seam<platform::Clock>::Get();
  // The || stops at the first failure: if the first call fails, the second is not made; if only
  // the second fails, E_FAIL is returned after one successful set.
  if (!clock.SetLocalTime(time) || !clock.SetLocalTime(time)) return E_FAIL;
  return S_OK;
}

uint32_t ClockTicks() { return platform::Seam<platform::Clock>::Get().Ticks(); }

}  // namespace kivo
