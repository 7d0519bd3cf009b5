// Clock: the POSIX clock (ticks for now; the calendar services follow).
#include "Platform/Clock.h"

#include <time.h>

namespace kivo::platform {
namespace {

// Turns the system's monotonic clock into a millisecond tick count, and supplies one shared
// instance as the default Clock.
class PosixClock final : public Clock {
 public:
  void LocalTime(SystemTime* time) override { *time = SystemTime{}; }
  bool SetLocalTime(const SystemTime&) override { return false; }
  uint32_t Ticks() override {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Widened to 64 bits before multiplying; 5 s and 250,000,000 ns give 5,250.
    uint64_t milliseconds =
        static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    // Wraps to 0 after 2^32 ms, about 49.7 days, so compare readings by unsigned subtraction.
    return static_cast<uint32_t>(milliseconds);
  }
  bool TimeZoneBias(int32_t*) override { return false; }
};

}  // namespace

template <>
Clock& Seam<Clock>::Default() {
  static PosixClock instance;
  return instance;
}

bool SystemTimeToFileTime(const SystemTime&, uint64_t*) { return false; }
bool FileTimeToSystemTime(uint64_t, SystemTime*) { return false; }

}  // namespace kivo::platform
