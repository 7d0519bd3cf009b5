// Test helpers: a forked child that runs a body, and its exit code.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kivo::test {

// Forks a child that runs `body` and exits with its result.
template <class Body>
pid_t Child(const Body& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  return pid;
}

// The child's exit code; 128 + the signal that ended it; -1 when it cannot be waited for.
inline int ExitCodeOf(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace kivo::test
