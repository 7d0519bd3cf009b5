// StandardOutputDiversion: standard output sent to standard error for a while.
#pragma once

namespace kivo::platform {

// While it lives, what the process writes to standard output goes to
// standard error: module code that the tool runs (a scan, a registration
// pass, a creation) cannot mix its own text into the tool's output, such
// as the one JSON document of --json. What was printed before is flushed
// to standard output first.
class StandardOutputDiversion {
 public:
  StandardOutputDiversion();
  ~StandardOutputDiversion();
  StandardOutputDiversion(const StandardOutputDiversion&) = delete;
  StandardOutputDiversion& operator=(const StandardOutputDiversion&) = delete;

 private:
  int saved_ = -1;  // the real standard output, or -1 when it was not diverted
};

}  // namespace kivo::platform
