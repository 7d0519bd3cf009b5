// ShellText: a command line written for the system's own shell, to be pasted there.
#pragma once

#include <string>

namespace kivo::platform {

// `text` as one word the shell reads back unchanged: in single quotes for
// a POSIX shell; in double quotes for cmd.exe and PowerShell on Windows
// (where no file name holds a double quote).
[[nodiscard]] std::string ShellWord(const std::string& text);

// `command` (already shell text) run with the environment variable `name`
// set to `value` for it.
[[nodiscard]] std::string WithVariable(const std::string& name, const std::string& value,
                                       const std::string& command);

}  // namespace kivo::platform
