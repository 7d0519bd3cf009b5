// Messages: how every command reports a failure, and the exit code it gives.
#pragma once

#include <string>
#include <string_view>

namespace kivo::tool {

// "kivo COMMAND: MESSAGE (see kivo COMMAND --help)" on stderr; returns 2.
int ReportUsageError(std::string_view command, const std::string& message);
// "kivo COMMAND: MESSAGE" on stderr; returns 1.
int ReportFailure(std::string_view command, const std::string& message);

// "1 module", "2 modules".
[[nodiscard]] std::string Counted(size_t count, std::string_view singular, std::string_view plural);

}  // namespace kivo::tool
