// DebugChannel: the host's trace output, to the debugger and to the network listener.
#pragma once

#include <cstdint>

#include "diag/DebugSink.h"
#include "kivo/IString.h"

namespace kivo {

// Every trace goes to the debugger. The first trace also opens the channel
// to the listener named by "DebugIP" (once: a failed attempt is not
// repeated); while it is connected, traces go there too.
class DebugChannel {
 public:
  DebugChannel() = default;
  DebugChannel(const DebugChannel&) = delete;
  DebugChannel& operator=(const DebugChannel&) = delete;

  // A null text is a line break; 16-bit text goes out with "?" for each
  // character above 255.
  void TraceString(IString* text);
  // A null text is an empty one.
  void TraceText(const char* text);
  // Ends a connection the channel opened; nothing when it never did.
  void Close();

 private:
  void OpenOnce();
  void Open();

  int8_t opened_ = 0;
  char* address_ = nullptr;  // from the heap service
  DebugSink sink_{};
};

}  // namespace kivo
