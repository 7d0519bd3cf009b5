// ChildProgramStart: the system's half of RunProgram, apart from any header
// that windows.h would clash with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

// Starts `program` in `folder` (empty: this process's) with no input and
// its two output streams going to `out` and `err` (created or emptied),
// and waits for it: its exit code, 128 + a signal that ended it, -1 when it
// could not be started or waited for. The environment is this process's.
int RunToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
               const std::filesystem::path& folder, const std::filesystem::path& out,
               const std::filesystem::path& err);

}  // namespace kivo::test
