// Process: the system's identifiers, thread exit and last error.
#include "Platform/Process.h"

#include <windows.h>

namespace kivo::platform {
namespace {

class Win32Process final : public Process {
 public:
  uint32_t ProcessId() override { return GetCurrentProcessId(); }
  uint32_t ThreadId() override { return GetCurrentThreadId(); }
  void ExitThread(uint32_t code) override { ::ExitThread(code); }
  uint32_t LastError() override { return GetLastError(); }
};

}  // namespace

template <>
Process& Seam<Process>::Default() {
  static Win32Process instance;
  return instance;
}

}  // namespace kivo::platform
