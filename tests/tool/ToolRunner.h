// ToolRunner: runs the built kivo tool as a user does, with its output and exit code.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "FileText.h"
#include "TestEnvironment.h"

namespace kivo::test {

using ToolRun = ProgramRun;

// `text` quoted for the shell.
inline std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

class ToolRunner {
 public:
  // Runs `tool ARGS` with no input, its output captured unless `options`
  // sends it elsewhere, in the test's environment changed by `options`.
  ToolRun Run(const std::vector<std::string>& args, const ProgramOptions& options = {}) const {
    return RunProgram(KIVO_TOOL, args, options);
  }

  ToolRun RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const ProgramOptions& options = {}) const {
    return kivo::test::RunProgram(program, args, options);
  }
};

inline bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// `text` as a JSON or .reg string holds it: a backslash (Windows' path
// separator) or a double quote escaped by a backslash.
inline std::string Escaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '\\' || c == '"') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

}  // namespace kivo::test
