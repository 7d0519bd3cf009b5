// Process: our identifiers, whether another process lives, thread exit, last error.
#pragma once

#include <cstdint>

#include "Platform/Seam.h"

namespace kivo::platform {

class Process {
 public:
  virtual uint32_t ProcessId() = 0;
  virtual uint32_t ThreadId() = 0;
  // Whether a process with this identifier exists (ours included).
  virtual bool IsRunning(uint32_t processId) = 0;
  // Ends the calling thread with `code`. A test's replacement may return;
  // callers then treat the condition as a failure.
  virtual void ExitThread(uint32_t code) = 0;
  // errno-based code of the last failed platform call.
  virtual uint32_t LastError() = 0;

 protected:
  ~Process() = default;
};

}  // namespace kivo::platform
