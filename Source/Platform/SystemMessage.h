// SystemMessage: the system's own words for one of its error numbers.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::platform {

// The words for an error number of the system (errno on POSIX; GetLastError,
// WSAGetLastError or a registry status on Windows) as UTF-8 on one line,
// without a closing period, the way messages print them after a colon:
// "No such file or directory", "The system cannot find the file specified".
// A number the system has no words for reads "Unknown error N".
[[nodiscard]] std::string SystemMessage(uint32_t code);

}  // namespace kivo::platform
