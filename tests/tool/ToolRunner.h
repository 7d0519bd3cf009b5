// ToolRunner: runs the built kivo tool as a user does, with its output and exit code.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestEnvironment.h"

namespace kivo::test {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

inline std::string ReadWholeFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// `text` quoted for the shell.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ToolRunner {
 public:
  // Runs `tool ARGS` (each argument quoted); `stdoutTo` replaces the
  // capture of standard output (a redirection such as ">/dev/full"). The
  // environment is the test's own, with `environment` ("NAME=value ...")
  // put before the command.
  ToolRun Run(const std::vector<std::string>& args, const std::string& stdoutTo = "",
              const std::string& environment = "") const {
    return RunProgram(KIVO_TOOL, args, stdoutTo, environment);
  }

  ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& stdoutTo = "", const std::string& environment = "") const {
    std::string command = environment + " " + Quote(program);
    for (const std::string& arg : args) command += " " + Quote(arg);
    command += stdoutTo.empty() ? " >" + Quote((work_ / "out").string()) : " " + stdoutTo;
    command += " 2>" + Quote((work_ / "err").string()) + " </dev/null";
    std::filesystem::remove(work_ / "out");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(work_ / "out"),
            ReadWholeFile(work_ / "err")};
  }

 private:
  TempDirectory work_;
};

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace kivo::test
