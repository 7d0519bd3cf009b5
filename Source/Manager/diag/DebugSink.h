// DebugSink: the host's connection to the network debug listener, and its operations.
#pragma once

#include <cstddef>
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

// Sets `*destination` to a new heap text holding the "DebugIP" value of
// HKEY_CURRENT_USER\Software\Zentrova, or leaves it unchanged when there is
// none.
void ReadDebugAddress(char** destination);

// Connects to the listener at the dotted IPv4 `address` and `port` through
// "WINSOCK.DLL". Success shows only in `sink->connected`; whatever a failed
// attempt acquired stays for CloseDebugSink.
void ConnectDebugSink(DebugSink* sink, uint16_t port, const char* address);

// Sends `text` as one message while connected; failures are not reported.
// Messages from several threads go out one whole message at a time. A
// send that blocks past its time limit (2 s) ends the connection.
void SendTraceMessage(DebugSink* sink, const char* text);

// Sends all of `buffer` on the sink's socket: 0, or -1 on a socket error
// (a send past its time limit is one) or when the limit has run out with
// part of the buffer unsent.
int SendAll(const uint8_t* buffer, size_t length);

// Ends the connection and releases what ConnectDebugSink acquired.
void CloseDebugSink(DebugSink* sink);

}  // namespace kivo
