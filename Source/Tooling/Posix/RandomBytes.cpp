// RandomBytes: getrandom, retried when a signal cuts it short.
#include "Tooling/RandomBytes.h"

#include <sys/random.h>

#include <cerrno>

namespace kivo::platform {

bool FillRandomBytes(void* destination, size_t size) {
  auto* bytes = static_cast<unsigned char*>(destination);
  while (size > 0) {
    const ssize_t got = getrandom(bytes, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace kivo::platform
