// SystemMessage: strerror_r, which no other thread's call overwrites.
#include "Platform/SystemMessage.h"

#include <cstring>

namespace kivo::platform {

std::string SystemMessage(uint32_t code) {
  char buffer[256];
  // The GNU form: the words are in the buffer or in the C library's own table.
  return strerror_r(static_cast<int>(code), buffer, sizeof buffer);
}

}  // namespace kivo::platform
