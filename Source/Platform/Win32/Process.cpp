// Process: the system's identifiers, thread exit and last error.
#include "Platform/Process.h"

#include <windows.h>

namespace kivo::platform {
namespace {

class Win32Process final : public Process {
 public:
  uint32_t ProcessId() override { return GetCurrentProcessId(); }
  uint32_t ThreadId() override { return GetCurrentThreadId(); }
  // Access denied: it exists, under another user.
  bool IsRunning(uint32_t processId) override {
    if (processId == 0) return false;
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (process == nullptr) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
  }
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
