// Winsock: the built-in "WINSOCK.DLL", Windows Sockets 1.1 over POSIX sockets.
#pragma once

#include <cstdint>

namespace kivo::platform::winsock {

// A socket handle; kInvalidSocket when creation fails.
using Socket = uintptr_t;
inline constexpr Socket kInvalidSocket = ~Socket{0};
// What a failing call returns.
inline constexpr int kSocketError = -1;
// inet_addr's answer for text that is not an address (and for 255.255.255.255).
inline constexpr uint32_t kAddressNone = 0xFFFFFFFFu;
inline constexpr int kAddressFamilyInet = 2;
inline constexpr int kSocketStream = 1;
inline constexpr int kShutdownSend = 1;
inline constexpr uint16_t kVersion11 = 0x0101;
// setsockopt's level and option for a time limit on each send: the value
// is a 32-bit count of milliseconds (0: none), after which the send fails.
inline constexpr int kSocketLevel = 0xFFFF;  // SOL_SOCKET
inline constexpr int kSendTimeout = 0x1005;  // SO_SNDTIMEO

struct WsaData {
  uint16_t version;
  uint16_t highVersion;
  char description[257];
  char systemStatus[129];
  uint16_t maxSockets;
  uint16_t maxDatagram;
  char* vendorInfo;
};

// The 16-byte IPv4 address record: port and address in network order.
struct SocketAddressInet {
  uint16_t family;
  uint16_t port;
  uint32_t address;
  uint8_t zero[8];
};
static_assert(sizeof(SocketAddressInet) == 16);

// The functions, as callers see them after looking them up by name: the
// ten the sink needs, and setsockopt.
using WsaStartupFunction = int (*)(uint16_t requested, WsaData* data);
using WsaCleanupFunction = int (*)();
using SocketFunction = Socket (*)(int family, int type, int protocol);
using ConnectFunction = int (*)(Socket socket, const SocketAddressInet* address, int length);
using InetAddrFunction = uint32_t (*)(const char* text);
// Never raises SIGPIPE: a closed peer is a kSocketError.
using SendFunction = int (*)(Socket socket, const char* buffer, int length, int flags);
using CloseSocketFunction = int (*)(Socket socket);
using ShutdownFunction = int (*)(Socket socket, int how);
using Htons = uint16_t (*)(uint16_t value);
using Htonl = uint32_t (*)(uint32_t value);
// Of the socket options only kSendTimeout is offered.
using SetSocketOptionFunction = int (*)(Socket socket, int level, int name, const char* value,
                                        int length);

// The export named `name` ("send", "htonl", ...), or null.
void* LookupExport(const char* name);

}  // namespace kivo::platform::winsock
