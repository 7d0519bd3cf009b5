// LoopbackClient: a TCP connection of the test's own to a listener on
// 127.0.0.1, on each system's sockets.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::test {

class LoopbackClient {
 public:
  explicit LoopbackClient(uint16_t port);
  ~LoopbackClient();
  LoopbackClient(const LoopbackClient&) = delete;
  LoopbackClient& operator=(const LoopbackClient&) = delete;

  [[nodiscard]] bool connected() const { return connected_; }
  // Whether all of `bytes` went out.
  bool Send(const std::string& bytes);
  // Whether the other side closes the connection within five seconds.
  bool ClosedByListener();

 private:
  intptr_t socket_ = -1;
  bool connected_ = false;
};

}  // namespace kivo::test
