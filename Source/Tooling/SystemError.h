// SystemError: the system's error numbers, and its own words for them.
#pragma once

#include <string>

namespace kivo::platform {

// The system's words for one of its error numbers (errno on POSIX;
// GetLastError or WSAGetLastError on Windows) on one line, without a closing
// period, for a message to print after a colon: "No such file or directory",
// "The system cannot find the file specified". "Unknown error N" for a
// number the system has no words for.
[[nodiscard]] std::string SystemErrorText(int code);

// The calling thread's last system error number, as SystemErrorText takes
// it: errno on POSIX, GetLastError on Windows (whose C runtime keeps errno
// numbers of its own, and maps a closed pipe to "Invalid argument").
[[nodiscard]] int LastSystemError();

// Clears it, so that what LastSystemError gives next is a later call's.
void ClearSystemError();

// The system error number behind the C runtime's last failed write to a
// stream, for a stream whose error flag is all that is left of it. On
// Windows the runtime drops what it could not write, so the final flush
// has nothing to fail on, and keeps the number in _doserrno; on POSIX the
// unwritten bytes stay and that flush fails again, so there is none (0).
[[nodiscard]] int LastStreamWriteError();

}  // namespace kivo::platform
