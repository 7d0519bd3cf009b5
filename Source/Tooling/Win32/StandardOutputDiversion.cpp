// StandardOutputDiversion: _dup and _dup2 of descriptor 1.
#include "Tooling/StandardOutputDiversion.h"

#include <io.h>

#include <cstdio>

namespace kivo::platform {

StandardOutputDiversion::StandardOutputDiversion() {
  std::fflush(stdout);
  saved_ = _dup(1);
  if (saved_ >= 0 && _dup2(2, 1) != 0) {
    _close(saved_);
    saved_ = -1;
  }
}

StandardOutputDiversion::~StandardOutputDiversion() {
  if (saved_ < 0) return;
  // What module code left in the buffer belongs to the diverted stream.
  std::fflush(stdout);
  _dup2(saved_, 1);
  _close(saved_);
}

}  // namespace kivo::platform
