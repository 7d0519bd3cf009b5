// ChildProgramPosix: fork, the streams opened onto the files, exec.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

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

int RunToFiles(const std::filesystem::path& program, const std::vector<std::string>& args,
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
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kivo::test
