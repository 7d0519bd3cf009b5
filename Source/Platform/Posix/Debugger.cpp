// Debugger: output to stderr or $KIVO_DEBUG_LOG; a break only under a tracer.
#include "Platform/Debugger.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Platform/OutputStream.h"
#include "Platform/TextConversion.h"

namespace kivo::platform {
namespace {

// Sends debug text, converted to UTF-8, to the log or stderr, and turns a break into SIGTRAP only
// while /proc/self/status reports a tracer.
bool TracerAttached() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return false;
  char line[256];
  bool attached = false;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::strncmp(line, "TracerPid:", 10) == 0) {
      // The number starts after the 10 characters of the label, and atoi skips the blank before
      // it; 0 means no tracer.
      attached = std::atoi(line + 10) != 0;
      break;
    }
  }
  std::fclose(status);
  return attached;
}

class PosixDebugger final : public Debugger {
 public:
  void Output(const char16_t* text) override {
    if (text == nullptr) return;
    WriteToLogOrStderr("KIVO_DEBUG_LOG", Utf16ToUtf8(text));
  }

  void Break() override {
    // Untraced, SIGTRAP would by default end the process. Asking at each break also notices a
    // debugger attached later.
    if (TracerAttached()) std::raise(SIGTRAP);
  }
};

}  // namespace

template <>
Debugger& Seam<Debugger>::Default() {
  static PosixDebugger instance;
  return instance;
}

}  // namespace kivo::platform
