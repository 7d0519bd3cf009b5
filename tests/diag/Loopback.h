// Loopback: a real TCP listener on 127.0.0.1 and reads from its connections, for the tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Tooling/TcpServer.h"

namespace kivo::test {

using platform::TcpServer;

inline TcpServer& Server() { return platform::Seam<TcpServer>::Get(); }

// Listens on 127.0.0.1 (`port` 0 picks a free one) until the scope ends.
class LoopbackListener {
 public:
  explicit LoopbackListener(uint16_t port = 0) {
    handle_ = Server().Listen("127.0.0.1", port, &error_);
    if (handle_ >= 0) port_ = Server().LocalPort(handle_);
  }
  ~LoopbackListener() { Server().Close(handle_); }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  [[nodiscard]] bool listening() const { return handle_ >= 0; }
  [[nodiscard]] const std::string& error() const { return error_; }
  [[nodiscard]] uint16_t port() const { return port_; }

  // Whether a connection waits to be accepted within `milliseconds`.
  [[nodiscard]] bool ConnectionPending(int milliseconds = 100) {
    TcpServer::Readiness readiness{handle_};
    return Server().Wait({&readiness, 1}, milliseconds) == TcpServer::WaitResult::kReady;
  }
  // The next connection, waiting up to two seconds; -1 when none came.
  [[nodiscard]] TcpServer::Handle Accept() {
    if (!ConnectionPending(2000)) return -1;
    std::string peer;
    return Server().Accept(handle_, &peer);
  }

 private:
  TcpServer::Handle handle_ = -1;
  uint16_t port_ = 0;
  std::string error_;
};

// A port of 127.0.0.1 that nobody listens on: it was free a moment ago.
inline uint16_t UnusedLoopbackPort() { return LoopbackListener().port(); }

// Reads until `count` bytes have come, the peer stops sending or two
// seconds pass without data.
inline std::vector<uint8_t> ReceiveBytes(TcpServer::Handle connection, size_t count) {
  std::vector<uint8_t> bytes;
  uint8_t chunk[4096];
  while (bytes.size() < count) {
    TcpServer::Readiness readiness{connection};
    if (Server().Wait({&readiness, 1}, 2000) != TcpServer::WaitResult::kReady) break;
    ptrdiff_t got = Server().Receive(connection, chunk);
    if (got <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  return bytes;
}

// True when the peer has ended its sending side (and sent nothing more).
inline bool PeerEnded(TcpServer::Handle connection) {
  TcpServer::Readiness readiness{connection};
  if (Server().Wait({&readiness, 1}, 2000) != TcpServer::WaitResult::kReady) return false;
  uint8_t byte;
  return Server().Receive(connection, {&byte, 1}) == 0;
}

}  // namespace kivo::test
