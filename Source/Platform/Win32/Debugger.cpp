// Debugger: OutputDebugStringW, and $KIVO_DEBUG_LOG or stderr as on every system.
#include "Platform/Debugger.h"

#include <windows.h>

#include "Platform/OutputStream.h"
#include "Platform/TextConversion.h"
#include "Platform/Win32/WideText.h"

namespace kivo::platform {
namespace {

// Passes text to the system's debug output and, as UTF-8, to the log or stderr; a requested break
// acts only under a debugger.
class Win32Debugger final : public Debugger {
 public:
  void Output(const char16_t* text) override {
    if (text == nullptr) return;
    OutputDebugStringW(AsWide(text));
    WriteToLogOrStderr("KIVO_DEBUG_LOG", Utf16ToUtf8(text));
  }

  void Break() override {
    // With no debugger attached, the breakpoint exception would go unhandled and normally end the
    // process.
    if (IsDebuggerPresent()) DebugBreak();
  }
};

}  // namespace

template <>
Debugger& Seam<Debugger>::Default() {
  static Win32Debugger instance;
  return instance;
}

}  // namespace kivo::platform
