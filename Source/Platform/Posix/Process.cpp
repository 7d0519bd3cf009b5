// Process: POSIX identifiers, thread exit and errno.
#include "Platform/Process.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kivo::platform {
namespace {

class PosixProcess final : public Process {
 public:
  uint32_t ProcessId() override { return static_cast<uint32_t>(getpid()); }
  uint32_t ThreadId() override { return static_cast<uint32_t>(gettid()); }
  // EPERM: it exists, under another user.
  bool IsRunning(uint32_t processId) override {
    // kill gives 0 and negative ids a group meaning: 0xFFFFFFFF would become -1 and address every
    // process it may signal, so such ids are refused first.
    if (processId == 0 || processId > static_cast<uint32_t>(INT32_MAX)) return false;
    // Signal 0 delivers nothing; only the existence and permission checks run.
    return kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
  }
  void ExitThread(uint32_t code) override {
    // The code travels in the pointer value itself, so a joiner casts it back.
    pthread_exit(reinterpret_cast<void*>(static_cast<uintptr_t>(code)));
  }
  uint32_t LastError() override { return static_cast<uint32_t>(errno); }
};

}  // namespace

template <>
Process& Seam<Process>::Default() {
  static PosixProcess instance;
  return instance;
}

}  // namespace kivo::platform
