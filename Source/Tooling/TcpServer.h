// TcpServer: a listening TCP socket, its connections and the stop signals, for listeners.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "Platform/Seam.h"

namespace kivo::platform {

class TcpServer {
 public:
  using Handle = int;  // -1 is no socket
  struct Readiness {
    Handle socket = -1;
    bool ready = false;  // set by Wait: readable, closed or failed
  };
  enum class WaitResult { kReady, kTimedOut, kStopped, kFailed };

  // Binds to the dotted IPv4 `address` and `port` (0 picks one) and listens.
  // -1 with `error` set on failure.
  virtual Handle Listen(const char* address, uint16_t port, std::string* error) = 0;
  // The port a listening socket is bound to.
  virtual uint16_t LocalPort(Handle listener) = 0;
  // Accepts one pending connection; `peer` gets "address:port". -1 if none.
  virtual Handle Accept(Handle listener, std::string* peer) = 0;
  // Up to `buffer.size()` bytes: the count read, 0 when the peer has closed,
  // -1 on an error.
  virtual ptrdiff_t Receive(Handle connection, std::span<uint8_t> buffer) = 0;
  virtual void Close(Handle socket) = 0;
  // From now on SIGINT and SIGTERM no longer end the process; they end Wait
  // with kStopped, also when they arrive before it is called.
  virtual void CatchStopSignals() = 0;
  // Waits until a socket is ready, `timeoutMs` passes (-1: forever) or a
  // caught stop signal arrives.
  virtual WaitResult Wait(std::span<Readiness> sockets, int timeoutMs) = 0;

 protected:
  ~TcpServer() = default;
};

}  // namespace kivo::platform
