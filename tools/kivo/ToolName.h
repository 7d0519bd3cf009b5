// ToolName: how to call this tool again in a command line that is pasted.
#pragma once

#include <string>

namespace kivo::tool {

// "kivo" when that name on $PATH is this very tool; otherwise the tool's
// full path, quoted for the shell.
[[nodiscard]] std::string ToolCommandName();

// `text` in single quotes, as a POSIX shell reads it back unchanged.
[[nodiscard]] std::string ShellQuoted(const std::string& text);

}  // namespace kivo::tool
