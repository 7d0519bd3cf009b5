// Debugger: debugger output and the debugger break.
#pragma once

#include "Platform/Seam.h"

namespace kivo::platform {

class Debugger {
 public:
  // OutputDebugStringW: the text (UTF-16, NUL-terminated) converted to
  // UTF-8 and written as is, no newline added, to stderr or appended to
  // $KIVO_DEBUG_LOG.
  virtual void Output(const char16_t* text) = 0;
  // Breaks into the debugger, only when one is attached.
  virtual void Break() = 0;

 protected:
  ~Debugger() = default;
};

}  // namespace kivo::platform
