// StandardOutputDiversion: dup and dup2 of descriptor 1.
#include "Tooling/StandardOutputDiversion.h"

#include <unistd.h>

#include <cstdio>

namespace kivo::platform {

StandardOutputDiversion::StandardOutputDiversion() {
  std::fflush(stdout);
  saved_ = dup(STDOUT_FILENO);
  if (saved_ >= 0 && dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
    close(saved_);
    saved_ = -1;
  }
}

StandardOutputDiversion::~StandardOutputDiversion() {
  if (saved_ < 0) return;
  // What module code left in the buffer belongs to the diverted stream.
  std::fflush(stdout);
  dup2(saved_, STDOUT_FILENO);
  close(saved_);
}

}  // namespace kivo::platform
