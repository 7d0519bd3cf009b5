// OutputStream: where the alert and debugger streams write.
#pragma once

#include <cstdio>
#include <string_view>

namespace kivo::platform {

// Appends `bytes` to the file named by the environment variable
// `logVariable` when it is set and can be opened, else writes them to stderr.
void WriteToLogOrStderr(const char* logVariable, std::string_view bytes);

// The file named by the environment variable `variable`, opened to append
// the bytes as given (no line ends rewritten on any system). Null when the
// variable is unset or empty, or the file cannot be opened. Takes no memory
// from the C++ runtime for a path of the usual length: alerts are written
// when there is none.
std::FILE* OpenLogNamedBy(const char* variable);

}  // namespace kivo::platform
