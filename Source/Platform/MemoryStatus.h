// MemoryStatus: the machine's physical memory figures.
#pragma once

#include <cstdint>
#include <string_view>

#include "Platform/Seam.h"

namespace kivo::platform {

// GlobalMemoryStatus's two physical figures, in bytes, each capped at
// 0xFFFFFFFF.
struct MemoryFigures {
  uint32_t totalPhysical;
  uint32_t availablePhysical;
};

class MemoryStatus {
 public:
  // From /proc/meminfo; zeros when it cannot be read.
  virtual MemoryFigures Read() = 0;

 protected:
  ~MemoryStatus() = default;
};

// Reads MemTotal and MemAvailable (kB) from the text of /proc/meminfo. A
// kernel without MemAvailable reports MemFree in its place.
[[nodiscard]] MemoryFigures ParseMemInfo(std::string_view text);

}  // namespace kivo::platform
