// BackgroundProgram: a program running beside the test, its output streams
// in files the test reads while it runs.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

class BackgroundProgram {
 public:
  // Starts `program` with `args` and no input; `out` and `err` are created
  // or emptied.
  BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                    const std::filesystem::path& out, const std::filesystem::path& err);
  // One still running is ended at once.
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  [[nodiscard]] bool started() const { return child_ != -1; }
  // Its exit code (128 + a signal that ended it) once it ends within
  // `limit`; -1 when it does not, or was not started.
  int WaitForExit(std::chrono::milliseconds limit);
#ifndef _WIN32
  void Signal(int number);
#endif

 private:
  intptr_t child_;
  bool ended_ = false;
};

}  // namespace kivo::test
