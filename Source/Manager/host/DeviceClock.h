// DeviceClock: the device's clock, set from a date, and its tick count.
#pragma once

#include <cstdint>

#include "kivo/IDate.h"

namespace kivo {

// Sets the clock twice, as the device's clock needs; S_OK only when both
// calls took. A date that cannot report its fields leaves the clock alone.
HRESULT SetClockFromDate(IDate* date);
[[nodiscard]] uint32_t ClockTicks();

}  // namespace kivo
