// DebugSink: the host's connection state to the network debug listener.
#pragma once

#include <cstdint>

namespace kivo {

// Filled when a connection is attempted; a record cleared to zero is
// disconnected.
struct DebugSink {
  uint32_t (*ticks)();
  uint16_t (*toNetwork16)(uint16_t);
  uint32_t (*toNetwork32)(uint32_t);
  uint32_t (*processId)();
  uint32_t (*threadId)();
  uint8_t connected;
};

}  // namespace kivo
