// TcpServer: POSIX sockets and ppoll, with the stop signals blocked outside the wait.
#include "Tooling/TcpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

// Listens, accepts and receives over IPv4 TCP for callers that wait on several sockets at once,
// through the one instance Default hands out. A caller gets a handle from Listen, passes it to
// Wait, and goes on to Accept or Receive on what comes back ready. The flag here is the only state
// the calls share: the signal handler sets it and Wait reads it. Nothing clears it, so after a
// stop each later Wait returns kStopped. CatchStopSignals has to run before the first Wait for
// SIGINT and SIGTERM to end up there.
volatile sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

std::string Describe(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

class PosixTcpServer final : public TcpServer {
 public:
  Handle Listen(const char* address, uint16_t port, std::string* error) override {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (address == nullptr || inet_pton(AF_INET, address, &local.sin_addr) != 1) {
      *error = std::string("not an IPv4 address: ") + (address != nullptr ? address : "(none)");
      return -1;
    }
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0) {
      *error = "socket: " + SystemErrorText(errno);
      return -1;
    }
    // Lets a restarted server bind its port while connections of the previous run are still in
    // TIME_WAIT.
    int reuse = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
      *error = "cannot listen on " + Describe(local) + ": " + SystemErrorText(errno);
      // Closed only after the message is made, since close may change errno.
      close(listener);
      return -1;
    }
    return listener;
  }

  // Finds the port the system chose when Listen was given port 0; 0 here means the lookup failed.
  uint16_t LocalPort(Handle listener) override {
    sockaddr_in local{};
    socklen_t size = sizeof local;
    if (getsockname(listener, reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
  }

  // `peer` is written only when a connection was accepted; on failure the result is negative and
  // errno holds the cause.
  Handle Accept(Handle listener, std::string* peer) override {
    sockaddr_in remote{};
    socklen_t size = sizeof remote;
    int connection;
    do {
      connection = accept4(listener, reinterpret_cast<sockaddr*>(&remote), &size, SOCK_CLOEXEC);
    } while (connection < 0 && errno == EINTR);
    if (connection >= 0) *peer = Describe(remote);
    return connection;
  }

  // Returns the bytes received, 0 once the peer has ended its side, or a negative count on
  // failure.
  ptrdiff_t Receive(Handle connection, std::span<uint8_t> buffer) override {
    ssize_t count;
    do {
      count = recv(connection, buffer.data(), buffer.size(), 0);
    } while (count < 0 && errno == EINTR);
    return count;
  }

  void Close(Handle socket) override {
    if (socket >= 0) close(socket);
  }

  void CatchStopSignals() override {
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    // Blocked except inside Wait, so a signal between two waits is not lost.
    sigprocmask(SIG_BLOCK, &stops, nullptr);
    struct sigaction action {};
    action.sa_handler = &RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
  }

  WaitResult Wait(std::span<Readiness> sockets, int timeoutMs) override {
    std::vector<pollfd> polled(sockets.size());
    for (size_t i = 0; i < sockets.size(); ++i) {
      polled[i] = {sockets[i].socket, POLLIN, 0};
      sockets[i].ready = false;
    }
    // ppoll swaps in this mask, the current one without the two stop signals, in one step with the
    // wait. A signal left pending while blocked is therefore delivered at once and interrupts the
    // wait.
    sigset_t duringWait;
    sigprocmask(SIG_SETMASK, nullptr, &duringWait);
    sigdelset(&duringWait, SIGINT);
    sigdelset(&duringWait, SIGTERM);
    // 2500 ms becomes 2 s and 500000000 ns; a negative timeout never reaches ppoll, which gets
    // null and waits without limit.
    timespec timeout{timeoutMs / 1000, (timeoutMs % 1000) * 1000000L};
    if (stopRequested) return WaitResult::kStopped;
    int count =
        ppoll(polled.data(), polled.size(), timeoutMs < 0 ? nullptr : &timeout, &duringWait);
    if (stopRequested) return WaitResult::kStopped;
    // A signal other than a stop ends the wait early as kTimedOut, so that result does not prove
    // the whole time has passed.
    if (count < 0) return errno == EINTR ? WaitResult::kTimedOut : WaitResult::kFailed;
    if (count == 0) return WaitResult::kTimedOut;
    // Errors and hang-ups are reported in revents unasked and count as ready too, so the caller
    // meets them in its next Accept or Receive.
    for (size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = polled[i].revents != 0;
    return WaitResult::kReady;
  }
};

}  // namespace

template <>
TcpServer& Seam<TcpServer>::Default() {
  static PosixTcpServer instance;
  return instance;
}

}  // namespace kivo::platform
