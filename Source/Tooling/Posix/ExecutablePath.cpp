// ExecutablePath: /proc/self/exe.
#include "Tooling/ExecutablePath.h"

#include <unistd.h>

#include <vector>

namespace kivo::platform {

std::string ExecutablePath() {
  // The link's length is not known before reading it: grow until it fits.
  for (size_t capacity = 256; capacity <= (1u << 16); capacity *= 2) {
    std::vector<char> buffer(capacity);
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return {buffer.data(), size_t(length)};
  }
  return {};
}

}  // namespace kivo::platform
