// ChildProgram: the environment the child gets, and what it wrote.
#include "ChildProgram.h"

#include <memory>

#include "ChildProgramStart.h"
#include "FileText.h"
#include "TestEnvironment.h"

namespace kivo::test {

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const ProgramOptions& options) {
  // The child inherits this process's environment: changed for the run alone.
  std::vector<std::unique_ptr<ScopedEnvironment>> environment;
  for (const auto& [name, value] : options.environment) {
    environment.push_back(std::make_unique<ScopedEnvironment>(name, value));
  }
  const TempDirectory streams;
  const std::filesystem::path out = options.stdoutTo.empty() ? streams / "out" : options.stdoutTo;
  ProgramRun run;
  const Child child = StartToFiles(program, args, options.folder, out, streams / "err");
  run.exitCode = child == -1 ? -1 : WaitForChild(child, -1);
  if (options.stdoutTo.empty()) run.out = ReadWholeFile(out);
  run.err = ReadWholeFile(streams / "err");
  return run;
}

}  // namespace kivo::test
