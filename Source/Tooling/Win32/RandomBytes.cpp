// RandomBytes: the system's preferred random generator (BCryptGenRandom).
#include "Tooling/RandomBytes.h"

#include <windows.h>
// bcrypt.h needs the types windows.h defines.
#include <bcrypt.h>

namespace kivo::platform {

bool FillRandomBytes(void* destination, size_t size) {
  auto* bytes = static_cast<unsigned char*>(destination);
  while (size > 0) {
    ULONG chunk = size > 0x10000000u ? 0x10000000u : static_cast<ULONG>(size);
    if (BCryptGenRandom(nullptr, bytes, chunk, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return false;
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace kivo::platform
