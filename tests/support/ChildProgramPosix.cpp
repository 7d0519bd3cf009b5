// ChildProgramPosix: fork, the streams opened onto the files, exec.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "ChildProgramStart.h"

namespace kivo::test {
namespace {

// Opens `file` as the child's descriptor `target`; false when it cannot.
bool OpenAs(const char* file, int flags, int target) {
  const int descriptor = open(file, flags, 0600);
  if (descriptor < 0) return false;
  if (descriptor != target && (dup2(descriptor, target) < 0 || close(descriptor) != 0)) {
    return false;
  }
  return true;
}

}  // namespace

Child StartToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
                   const std::filesystem::path& folder, const std::filesystem::path& out,
                   const std::filesystem::path& err) {
  // Everything the child needs, made before the fork.
  std::vector<char*> argv;
  std::string name = program.string();
  argv.push_back(name.data());
  std::vector<std::string> copies(args);
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int writing = O_WRONLY | O_CREAT | O_TRUNC;
  // Emptied before the start returns, so that what the files hold is this
  // child's once the caller reads them.
  for (const std::filesystem::path& file : {out, err}) {
    const int descriptor = open(file.c_str(), writing | O_CLOEXEC, 0600);
    if (descriptor < 0) return -1;
    close(descriptor);
  }
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Only async-signal-safe calls from here on; 127 as a shell says "not run".
    if ((!folder.empty() && chdir(folder.c_str()) != 0) ||
        !OpenAs("/dev/null", O_RDONLY, STDIN_FILENO) ||
        !OpenAs(out.c_str(), writing, STDOUT_FILENO) ||
        !OpenAs(err.c_str(), writing, STDERR_FILENO)) {
      _exit(127);
    }
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

int WaitForChild(Child child, int milliseconds) {
  const auto pid = static_cast<pid_t>(child);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  int status = 0;
  for (;;) {
    const pid_t waited = waitpid(pid, &status, milliseconds < 0 ? 0 : WNOHANG);
    if (waited == pid) break;
    if (waited != 0) return -1;
    if (std::chrono::steady_clock::now() > end) return kStillRunning;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void KillChild(Child child) {
  kill(static_cast<pid_t>(child), SIGKILL);
  waitpid(static_cast<pid_t>(child), nullptr, 0);
}

void SignalChild(Child child, int number) { kill(static_cast<pid_t>(child), number); }

}  // namespace kivo::test
