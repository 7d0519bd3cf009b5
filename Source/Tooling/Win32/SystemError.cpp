// SystemError: GetLastError and SetLastError, and the C runtime's _doserrno.
#include "Tooling/SystemError.h"

#include <windows.h>

#include <cstdlib>

namespace kivo::platform {

int LastSystemError() { return static_cast<int>(GetLastError()); }

void ClearSystemError() { SetLastError(ERROR_SUCCESS); }

int LastStreamWriteError() { return static_cast<int>(_doserrno); }

}  // namespace kivo::platform
