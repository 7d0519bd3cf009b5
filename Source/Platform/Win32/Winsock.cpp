// Winsock: "WINSOCK.DLL" answered by the system's ws2_32.dll.
#include "Platform/Winsock.h"

#include <windows.h>
#include <winsock2.h>

#include <cstring>

namespace kivo::platform::winsock {
namespace {

// WSAStartup's refusals.
constexpr int kVersionNotSupported = 10092;  // WSAVERNOTSUPPORTED
constexpr int kFault = 10014;                // WSAEFAULT

// The device's library is Windows Sockets 1.1, whatever a caller asks
// beyond it. The system's WSADATA orders its fields differently on 64-bit
// Windows, so the start-up fills one and hands back the device's record.
int Startup(uint16_t requested, WsaData* data) {
  if (data == nullptr) return kFault;
  uint8_t major = requested & 0xFF;
  uint8_t minor = requested >> 8;
  if (major < 1 || (major == 1 && minor < 1)) return kVersionNotSupported;
  WSADATA system{};
  int result = WSAStartup(kVersion11, &system);
  if (result != 0) return result;
  std::memset(data, 0, sizeof *data);
  data->version = system.wVersion;
  data->highVersion = system.wHighVersion;
  static_assert(sizeof data->description == sizeof system.szDescription);
  static_assert(sizeof data->systemStatus == sizeof system.szSystemStatus);
  std::memcpy(data->description, system.szDescription, sizeof data->description);
  std::memcpy(data->systemStatus, system.szSystemStatus, sizeof data->systemStatus);
  data->maxSockets = system.iMaxSockets;
  data->maxDatagram = system.iMaxUdpDg;
  return 0;
}

// The device's library sets one option: the time limit of each send.
int SetSocketOption(Socket socket, int level, int name, const char* value, int length) {
  if (level != kSocketLevel || name != kSendTimeout || value == nullptr ||
      length < static_cast<int>(sizeof(DWORD))) {
    return kSocketError;
  }
  return ::setsockopt(static_cast<SOCKET>(socket), SOL_SOCKET, SO_SNDTIMEO, value, sizeof(DWORD));
}

struct Export {
  const char* name;
  void* function;
};

template <class Function>
void* Address(Function function) {
  return reinterpret_cast<void*>(function);
}

}  // namespace

void* LookupExport(const char* name) {
  if (name == nullptr) return nullptr;
  // WSAStartup and setsockopt keep to the device's library; the others
  // take its arguments as they are.
  static const Export exports[] = {
      {"WSAStartup", Address(&Startup)},
      {"WSACleanup", Address(&WSACleanup)},
      {"socket", Address(&::socket)},
      {"connect", Address(&::connect)},
      {"inet_addr", Address(&::inet_addr)},
      {"send", Address(&::send)},
      {"closesocket", Address(&::closesocket)},
      {"shutdown", Address(&::shutdown)},
      {"htons", Address(&::htons)},
      {"htonl", Address(&::htonl)},
      {"setsockopt", Address(&SetSocketOption)},
  };
  for (const Export& entry : exports) {
    if (std::strcmp(entry.name, name) == 0) return entry.function;
  }
  return nullptr;
}

}  // namespace kivo::platform::winsock
