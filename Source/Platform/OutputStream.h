// OutputStream: where the alert and debugger streams write.
#pragma once

#include <string_view>

namespace kivo::platform {

// Appends `bytes` to the file named by the environment variable
// `logVariable` when it is set and can be opened, else writes them to stderr.
void WriteToLogOrStderr(const char* logVariable, std::string_view bytes);

// Appends `bytes` as given (no line ends rewritten on any system) at the end
// of the file named by the environment variable `variable`, whole even when
// other processes append to it at once. False when the variable is unset or
// empty or the file cannot be opened. Takes no memory from the C++ runtime
// for a path of the usual length: alerts are written when there is none.
bool AppendToLogNamedBy(const char* variable, std::string_view bytes);

}  // namespace kivo::platform
