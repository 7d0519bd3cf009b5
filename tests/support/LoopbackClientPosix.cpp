// LoopbackClientPosix: BSD sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "LoopbackClient.h"

namespace kivo::test {

// Connects to a port on this machine, sends bytes and watches for the peer to close. The
// descriptor is kept even when connecting fails, so the destructor closes it either way.
LoopbackClient::LoopbackClient(uint16_t port) {
  const int descriptor = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socket_ = descriptor;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = descriptor >= 0 &&
               ::connect(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

LoopbackClient::~LoopbackClient() {
  if (socket_ >= 0) ::close(static_cast<int>(socket_));
}

bool LoopbackClient::Send(const std::string& bytes) {
  // MSG_NOSIGNAL turns a closed peer into an error instead of a SIGPIPE.
  return ::send(static_cast<int>(socket_), bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(bytes.size());
}

bool LoopbackClient::ClosedByListener() {
  timeval timeout{5, 0};
  setsockopt(static_cast<int>(socket_), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  char byte;
  // 0 means an orderly close; a timeout or reset gives -1, and a received byte 1.
  return ::recv(static_cast<int>(socket_), &byte, 1, 0) == 0;
}

}  // namespace kivo::test
