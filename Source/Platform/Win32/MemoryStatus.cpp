// MemoryStatus: GlobalMemoryStatusEx, capped as the device's figures are.
#include "Platform/MemoryStatus.h"

#include <windows.h>

namespace kivo::platform {
namespace {

// Reports total and available physical memory as 32-bit byte counts, larger figures held at the
// cap and both zero when the system call fails.
constexpr uint64_t kCap = 0xFFFFFFFFu;

uint32_t Capped(uint64_t bytes) { return static_cast<uint32_t>(bytes < kCap ? bytes : kCap); }

class Win32MemoryStatus final : public MemoryStatus {
 public:
  MemoryFigures Read() override {
    MEMORYSTATUSEX status{};
    // The call fails unless this holds the structure's size.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status)) return MemoryFigures{0, 0};
    return MemoryFigures{Capped(status.ullTotalPhys), Capped(status.ullAvailPhys)};
  }
};

}  // namespace

template <>
MemoryStatus& Seam<MemoryStatus>::Default() {
  static Win32MemoryStatus instance;
  return instance;
}

}  // namespace kivo::platform
