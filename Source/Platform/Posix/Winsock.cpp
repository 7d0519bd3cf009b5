// Winsock: the ten Windows Sockets 1.1 functions the library uses, over POSIX sockets.
#include "Platform/Winsock.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>

#include "Platform/ExportTable.h"

namespace kivo::platform::winsock {
namespace {

// WSAStartup's refusals.
constexpr int kVersionNotSupported = 10092;  // WSAVERNOTSUPPORTED
constexpr int kFault = 10014;                // WSAEFAULT

// Successful start-ups not yet matched by a clean-up.
std::atomic<int> startups{0};

// The functions here that take a socket convert it through this first. A value above INT_MAX is
// refused, because narrowing it to int could give a negative number or the number of another open
// descriptor. On false `descriptor` is left as it was.
bool ToDescriptor(Socket socket, int* descriptor) {
  if (socket > static_cast<Socket>(INT_MAX)) return false;
  *descriptor = static_cast<int>(socket);
  return true;
}

// The low byte of `requested` is the major version, the high byte the minor: 0x0001 is 1.0 and
// refused, 0x0101 is 1.1, and 0x0002 is 2.0, accepted but still answered with kVersion11. Only an
// accepted call raises `startups`, so a refused one must not be paired with Cleanup.
int Startup(uint16_t requested, WsaData* data) {
  if (data == nullptr) return kFault;
  uint8_t major = requested & 0xFF;
  uint8_t minor = requested >> 8;
  if (major < 1 || (major == 1 && minor < 1)) return kVersionNotSupported;
  std::memset(data, 0, sizeof *data);
  data->version = kVersion11;
  data->highVersion = kVersion11;
  std::strcpy(data->description, "POSIX sockets");
  std::strcpy(data->systemStatus, "Running");
  data->maxSockets = 0xFFFF;
  ++startups;
  return 0;
}

int Cleanup() {
  int count = startups.load();
  // Checking and then decrementing separately would let two threads both take the last start-up
  // and drive the count below zero. A failed exchange reloads `count`, so the loop tests the fresh
  // value, and a clean-up with nothing to match fails.
  while (count > 0) {
    if (startups.compare_exchange_weak(count, count - 1)) return 0;
  }
  return kSocketError;
}

Socket OpenSocket(int family, int type, int protocol) {
  if (startups.load() == 0) return kInvalidSocket;
  int posixType = type == kSocketStream ? SOCK_STREAM : type;
  // Close-on-exec keeps programs this process starts from inheriting the socket.
  int descriptor =
      ::socket(family == kAddressFamilyInet ? AF_INET : family, posixType | SOCK_CLOEXEC, protocol);
  return descriptor < 0 ? kInvalidSocket : static_cast<Socket>(descriptor);
}

// A blocking connect that a signal does not cut short: an interrupted
// connect keeps going in the kernel, so wait for it to finish.
int ConnectSocket(Socket socket, const SocketAddressInet* address, int length) {
  int descriptor = 0;
  if (!ToDescriptor(socket, &descriptor) || address == nullptr ||
      length < static_cast<int>(sizeof(SocketAddressInet)) ||
      address->family != kAddressFamilyInet) {
    return kSocketError;
  }
  sockaddr_in target{};
  target.sin_family = AF_INET;
  // Port and address are copied without swapping, so the caller must supply both in network byte
  // order, as HostToNetwork16 and InetAddr return them.
  target.sin_port = address->port;
  target.sin_addr.s_addr = address->address;
  if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
    return 0;
  }
  if (errno != EINTR) return kSocketError;
  pollfd waiting{descriptor, POLLOUT, 0};
  while (::poll(&waiting, 1, -1) < 0) {
    if (errno != EINTR) return kSocketError;
  }
  int error = 0;
  socklen_t size = sizeof error;
  // poll also wakes for a connect that failed, so only SO_ERROR tells whether the connection was
  // made.
  if (::getsockopt(descriptor, SOL_SOCKET, SO_ERROR, &error, &size) != 0 || error != 0) {
    return kSocketError;
  }
  return 0;
}

uint32_t InetAddr(const char* text) { return text == nullptr ? kAddressNone : ::inet_addr(text); }

int Send(Socket socket, const char* buffer, int length, int flags) {
  int descriptor = 0;
  if (!ToDescriptor(socket, &descriptor) || length < 0 || (buffer == nullptr && length > 0)) {
    return kSocketError;
  }
  for (;;) {
    // With MSG_NOSIGNAL a peer that has gone gives an error instead of a SIGPIPE, which by default
    // ends the process. EINTR means nothing was sent, so the retry repeats no bytes; a partial
    // send returns its shorter count, and the caller sends the rest.
    ssize_t sent = ::send(descriptor, buffer, static_cast<size_t>(length), flags | MSG_NOSIGNAL);
    if (sent >= 0) return static_cast<int>(sent);
    if (errno != EINTR) return kSocketError;
  }
}

int CloseSocket(Socket socket) {
  int descriptor = 0;
  if (!ToDescriptor(socket, &descriptor)) return kSocketError;
  return ::close(descriptor) == 0 ? 0 : kSocketError;
}

int Shutdown(Socket socket, int how) {
  int descriptor = 0;
  if (!ToDescriptor(socket, &descriptor)) return kSocketError;
  return ::shutdown(descriptor, how) == 0 ? 0 : kSocketError;
}

int SetSocketOption(Socket socket, int level, int name, const char* value, int length) {
  int descriptor = 0;
  uint32_t milliseconds = 0;
  if (!ToDescriptor(socket, &descriptor) || level != kSocketLevel || name != kSendTimeout ||
      value == nullptr || length < static_cast<int>(sizeof milliseconds)) {
    return kSocketError;
  }
  std::memcpy(&milliseconds, value, sizeof milliseconds);
  // Splits the milliseconds so that the microseconds stay below one million: 1500 becomes 1 s and
  // 500000 us. Zero gives a zero timeval, which means no time limit.
  timeval limit{static_cast<time_t>(milliseconds / 1000),
                static_cast<suseconds_t>(milliseconds % 1000 * 1000)};
  return ::setsockopt(descriptor, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) == 0
             ? 0
             : kSocketError;
}

uint16_t HostToNetwork16(uint16_t value) { return htons(value); }
uint32_t HostToNetwork32(uint32_t value) { return htonl(value); }

}  // namespace

void* LookupExport(const char* name) {
  static const Export exports[] = {
      {"WSAStartup", ExportAddress(&Startup)},         {"WSACleanup", ExportAddress(&Cleanup)},
      {"socket", ExportAddress(&OpenSocket)},          {"connect", ExportAddress(&ConnectSocket)},
      {"inet_addr", ExportAddress(&InetAddr)},         {"send", ExportAddress(&Send)},
      {"closesocket", ExportAddress(&CloseSocket)},    {"shutdown", ExportAddress(&Shutdown)},
      {"htons", ExportAddress(&HostToNetwork16)},      {"htonl", ExportAddress(&HostToNetwork32)},
      {"setsockopt", ExportAddress(&SetSocketOption)},
  };
  return FindExport(exports, name);
}

}  // namespace kivo::platform::winsock
