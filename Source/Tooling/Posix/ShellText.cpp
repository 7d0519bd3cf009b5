// ShellText: single quotes, and an assignment before the command, as a POSIX shell takes them.
#include "Tooling/ShellText.h"

namespace kivo::platform {

std::string ShellWord(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::string WithVariable(const std::string& name, const std::string& value,
                         const std::string& command) {
  return name + "=" + ShellWord(value) + " " + command;
}

}  // namespace kivo::platform
