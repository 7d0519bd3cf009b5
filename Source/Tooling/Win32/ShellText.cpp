// ShellText: double quotes, and a variable set first, as cmd.exe takes them.
#include "Tooling/ShellText.h"

namespace kivo::platform {

std::string ShellWord(const std::string& text) { return "\"" + text + "\""; }

// The quotes around the assignment keep a trailing blank out of the value.
std::string WithVariable(const std::string& name, const std::string& value,
                         const std::string& command) {
  return "set \"" + name + "=" + value + "\" && " + command;
}

}  // namespace kivo::platform
