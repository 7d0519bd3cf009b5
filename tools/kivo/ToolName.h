// ToolName: how to call this tool again in a command line that is pasted.
#pragma once

#include <string>

namespace kivo::tool {

// "kivo" when that name on $PATH is this very tool; otherwise the tool's
// full path, quoted for the system's shell.
[[nodiscard]] std::string ToolCommandName();

}  // namespace kivo::tool
