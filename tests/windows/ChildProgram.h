// ChildProgram: runs a program as a user's shell would, with its output and exit code.
#pragma once

#include <string>

namespace kivo::test {

struct ProgramRun {
  int exitCode = -1;   // -1 when it could not be started
  std::string output;  // standard output and standard error, as they came
};

// Runs `commandLine` (the program's path first, quoted as the system's
// command lines are) with this process's environment and no input.
ProgramRun RunProgram(const std::wstring& commandLine);

// `text` quoted for a command line.
std::wstring QuoteArgument(const std::wstring& text);

}  // namespace kivo::test
