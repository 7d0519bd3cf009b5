// MemoryStatus: /proc/meminfo.
#include "Platform/MemoryStatus.h"

#include <cstdio>
#include <optional>
#include <string>

namespace kivo::platform {
namespace {

constexpr uint64_t kCap = 0xFFFFFFFFu;

// The value of the "Name:   1234 kB" line, in bytes, or nothing.
std::optional<uint64_t> FieldBytes(std::string_view text, std::string_view name) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.size() <= name.size() || line.substr(0, name.size()) != name ||
        line[name.size()] != ':') {
      continue;
    }
    uint64_t kilobytes = 0;
    bool any = false;
    for (char c : line.substr(name.size() + 1)) {
      if (c >= '0' && c <= '9') {
        // Past the cap the exact figure no longer matters.
        if (kilobytes <= kCap) kilobytes = kilobytes * 10 + static_cast<uint64_t>(c - '0');
        any = true;
      } else if (any) {
        break;
      }
    }
    if (!any) return std::nullopt;
    return kilobytes * 1024;
  }
  return std::nullopt;
}

uint32_t Capped(uint64_t bytes) { return static_cast<uint32_t>(bytes < kCap ? bytes : kCap); }

class ProcMemoryStatus final : public MemoryStatus {
 public:
  // Into a buffer of its own, which holds the whole file many times over:
  // the memory slots must answer when memory has run out.
  MemoryFigures Read() override {
    char text[16384];
    size_t size = 0;
    if (FILE* file = std::fopen("/proc/meminfo", "r")) {
      size_t got = 0;
      while (size < sizeof text &&
             (got = std::fread(text + size, 1, sizeof text - size, file)) > 0) {
        size += got;
      }
      std::fclose(file);
    }
    return ParseMemInfo(std::string_view(text, size));
  }
};

}  // namespace

MemoryFigures ParseMemInfo(std::string_view text) {
  std::optional<uint64_t> available = FieldBytes(text, "MemAvailable");
  if (!available) available = FieldBytes(text, "MemFree");
  return MemoryFigures{Capped(FieldBytes(text, "MemTotal").value_or(0)),
                       Capped(available.value_or(0))};
}

template <>
MemoryStatus& Seam<MemoryStatus>::Default() {
  static ProcMemoryStatus instance;
  return instance;
}

}  // namespace kivo::platform
