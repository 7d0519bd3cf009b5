// OutputStream: where the alert and debugger streams write.
#pragma once

#include <string_view>

namespace kivo::platform {

// Appends `bytes` to the file named by the environment variable
// `logVariable` when it is set and can be opened, else writes them to stderr.
void WriteToLogOrStderr(const char* logVariable, std::string_view bytes);

}  // namespace kivo::platform
