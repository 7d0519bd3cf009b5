// ChildProgramStart: the system's half of RunProgram, apart from any header
// that windows.h would clash with.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivo::test {

// A started child: its pid, or its process handle on Windows; -1 for none.
using Child = intptr_t;

// Starts `program` in `folder` (empty: this process's) with no input and
// its two output streams going to `out` and `err` (created or emptied).
// The environment is this process's.
Child StartToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder, const std::filesystem::path& out,
                   const std::filesystem::path& err);

// Once the child ends within `milliseconds` (negative: however long it
// takes): its exit code, 128 + a signal that ended it, -1 when it cannot be
// waited for; the child is then released. kStillRunning otherwise.
constexpr int kStillRunning = -2;
int WaitForChild(Child child, int milliseconds);

// Ends the child at once and releases it.
void KillChild(Child child);

#ifndef _WIN32
void SignalChild(Child child, int number);
#endif

}  // namespace kivo::test
