// BackgroundProgram: the child started, waited for or ended.
#include "BackgroundProgram.h"

#include "ChildProgramStart.h"

namespace kivo::test {

// Ties a child process to the object's lifetime: the constructor starts it, WaitForExit collects
// it and the destructor kills one not yet collected. Once ended_ is set the child has been
// released, so child_ must not be waited for, signalled or killed again.
BackgroundProgram::BackgroundProgram(const std::filesystem::path& program,
                                     const std::vector<std::string>& args,
                                     const std::filesystem::path& out,
                                     const std::filesystem::path& err)
    : child_(StartToFiles(program, args, {}, out, err)) {}

BackgroundProgram::~BackgroundProgram() {
  if (started() && !ended_) KillChild(child_);
}

int BackgroundProgram::WaitForExit(std::chrono::milliseconds limit) {
  if (!started() || ended_) return -1;
  const int code = WaitForChild(child_, static_cast<int>(limit.count()));
  // ended_ stays false, so a later call can wait again.
  if (code == kStillRunning) return -1;
  ended_ = true;
  return code;
}

#ifndef _WIN32
void BackgroundProgram::Signal(int number) {
  if (started() && !ended_) SignalChild(child_, number);
}
#endif

}  // namespace kivo::test
