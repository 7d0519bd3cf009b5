// TcpServer: Winsock and WSAPoll, with the console's stop events ending the wait.
#include "Tooling/TcpServer.h"

#include <windows.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <atomic>
#include <vector>

#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

// Carries IPv4 TCP over Winsock behind the TcpServer interface. A listener from Listen goes into
// Wait, which marks the sockets that have something to report; the caller then uses Accept or
// Receive on those and ends each with Close. The console handler that CatchStopSignals installs
// runs on another thread and shares one atomic flag with Wait. Nothing here clears that flag, so
// after one stop event each later Wait returns kStopped at once.
std::atomic<bool> stopRequested{false};

// TRUE claims the event, so the default handler that would end the process is not reached; other
// events, such as logoff, are passed on with FALSE.
BOOL WINAPI RequestStop(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
    return FALSE;
  }
  stopRequested = true;
  return TRUE;
}

// Socket handles are kernel handles, which the system keeps within 32 bits.
TcpServer::Handle HandleNumber(SOCKET socket) {
  return socket == INVALID_SOCKET ? -1 : static_cast<TcpServer::Handle>(socket);
}
// A negative handle becomes INVALID_SOCKET, so a Winsock call made with it fails.
SOCKET SocketOf(TcpServer::Handle handle) {
  return handle < 0 ? INVALID_SOCKET : static_cast<SOCKET>(handle);
}

std::string Describe(const sockaddr_in& address) {
  char text[INET_ADDRSTRLEN] = "?";
  inet_ntop(AF_INET, &address.sin_addr, text, sizeof text);
  return std::string(text) + ":" + std::to_string(ntohs(address.sin_port));
}

class Win32TcpServer final : public TcpServer {
 public:
  // The outcome is kept because a constructor has no error to return; Listen reports it.
  Win32TcpServer() {
    WSADATA data{};
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }

  Handle Listen(const char* address, uint16_t port, std::string* error) override {
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (address == nullptr || inet_pton(AF_INET, address, &local.sin_addr) != 1) {
      *error = std::string("not an IPv4 address: ") + (address != nullptr ? address : "(none)");
      return -1;
    }
    if (!started_) {
      *error = "Winsock is not available";
      return -1;
    }
    // Not inheritable, so a child process cannot keep the port held after this one closes it.
    SOCKET listener =
        WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
    if (listener == INVALID_SOCKET) {
      *error = "socket: " + SystemErrorText(WSAGetLastError());
      return -1;
    }
    // A second listener on the port must fail, as it does elsewhere.
    BOOL exclusive = TRUE;
    setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&exclusive),
               sizeof exclusive);
    if (bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        listen(listener, SOMAXCONN) != 0) {
      *error = "cannot listen on " + Describe(local) + ": " + SystemErrorText(WSAGetLastError());
      // Closed after the message is built, since closesocket may change the error that message
      // reads.
      closesocket(listener);
      return -1;
    }
    return HandleNumber(listener);
  }

  uint16_t LocalPort(Handle listener) override {
    sockaddr_in local{};
    int size = sizeof local;
    if (getsockname(SocketOf(listener), reinterpret_cast<sockaddr*>(&local), &size) != 0) return 0;
    return ntohs(local.sin_port);
  }

  Handle Accept(Handle listener, std::string* peer) override {
    sockaddr_in remote{};
    int size = sizeof remote;
    SOCKET connection = accept(SocketOf(listener), reinterpret_cast<sockaddr*>(&remote), &size);
    if (connection != INVALID_SOCKET) *peer = Describe(remote);
    return HandleNumber(connection);
  }

  ptrdiff_t Receive(Handle connection, std::span<uint8_t> buffer) override {
    // recv counts in int, so a larger buffer is filled only in part.
    int wanted = buffer.size() > INT_MAX ? INT_MAX : static_cast<int>(buffer.size());
    int count = recv(SocketOf(connection), reinterpret_cast<char*>(buffer.data()), wanted, 0);
    return count == SOCKET_ERROR ? -1 : count;
  }

  void Close(Handle socket) override {
    if (socket >= 0) closesocket(SocketOf(socket));
  }

  void CatchStopSignals() override { SetConsoleCtrlHandler(&RequestStop, TRUE); }

  WaitResult Wait(std::span<Readiness> sockets, int timeoutMs) override {
    std::vector<WSAPOLLFD> polled(sockets.size());
    for (size_t i = 0; i < sockets.size(); ++i) {
      // Entry i of `polled` stands for entry i of `sockets`; the results are copied back by that
      // index.
      polled[i] = {SocketOf(sockets[i].socket), POLLRDNORM, 0};
      sockets[i].ready = false;
    }
    // The stop event arrives on a thread of its own: look for it between
    // short polls.
    constexpr int kSliceMs = 50;
    // With a timeout of 120 ms the polls last about 50, 50 and 20 ms, and then the deadline has
    // passed.
    ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
      if (stopRequested) return WaitResult::kStopped;
      int slice = kSliceMs;
      if (timeoutMs >= 0) {
        ULONGLONG now = GetTickCount64();
        if (now >= deadline) return WaitResult::kTimedOut;
        if (deadline - now < static_cast<ULONGLONG>(slice))
          slice = static_cast<int>(deadline - now);
      }
      int count = WSAPoll(polled.data(), static_cast<ULONG>(polled.size()), slice);
      // Looked at before the poll's result, so a stop wins over ready sockets, whose flags then
      // stay false.
      if (stopRequested) return WaitResult::kStopped;
      if (count == SOCKET_ERROR) return WaitResult::kFailed;
      if (count == 0) continue;
      // Hang-ups and errors set revents without being asked for, so such a socket counts as ready
      // too.
      for (size_t i = 0; i < sockets.size(); ++i) sockets[i].ready = polled[i].revents != 0;
      return WaitResult::kReady;
    }
  }

 private:
  bool started_ = false;
};

}  // namespace

template <>
TcpServer& Seam<TcpServer>::Default() {
  static Win32TcpServer instance;
  return instance;
}

}  // namespace kivo::platform
