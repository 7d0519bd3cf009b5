// ChildProgram: runs a program as a user's shell would, with its exit code
// and what it wrote to each output stream.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kivo::test {

struct ProgramRun {
  int exitCode = -1;  // -1 when it could not be started or waited for
  std::string out, err;
};

struct ProgramOptions {
  // Set (nullopt: unset) for the child alone, over this process's environment.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment{};
  // Where the child starts; empty: this process's folder.
  std::filesystem::path folder{};
  // A file standard output goes to instead of being captured (a device
  // such as /dev/full, say).
  std::filesystem::path stdoutTo{};
};

// Runs `program` with `args`, each handed over as one argument, with no
// input. A child that a signal ends exits with 128 + the signal.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const ProgramOptions& options = {});

// `text` as a C program's text stream writes it: on Windows the runtime
// ends each line with "\r\n".
inline std::string AsTextStream(const std::string& text) {
#ifdef _WIN32
  std::string written;
  for (const char c : text) written += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return written;
#else
  return text;
#endif
}

}  // namespace kivo::test
