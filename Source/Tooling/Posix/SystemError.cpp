// SystemError: errno.
#include "Tooling/SystemError.h"

#include <cerrno>

namespace kivo::platform {

// Reads and clears the calling thread's errno; stream writes report no separate error.
int LastSystemError() { return errno; }

void ClearSystemError() { errno = 0; }

int LastStreamWriteError() { return 0; }

}  // namespace kivo::platform
