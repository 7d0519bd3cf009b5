// CommandArguments: the program's arguments as UTF-8 text.
#pragma once

#include <string>
#include <vector>

namespace kivo::platform {

// The arguments after the program's name, each in UTF-8. On Windows the C
// runtime's `argv` is in the ANSI code page, which cannot spell every file
// name, so they are taken from the wide command line there.
[[nodiscard]] std::vector<std::string> CommandArguments(int argc, char** argv);

}  // namespace kivo::platform
