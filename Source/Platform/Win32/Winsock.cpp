// Winsock: "WINSOCK.DLL" answered by the system's ws2_32.dll.
#include "Platform/Winsock.h"

#include <windows.h>
#include <winsock2.h>

#include <cstring>

#include "Platform/ExportTable.h"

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

}  // namespace

void* LookupExport(const char* name) {
  // WSAStartup and setsockopt keep to the device's library; the others
  // take its arguments as they are.
  static const Export exports[] = {
      {"WSAStartup", ExportAddress(&Startup)},
      {"WSACleanup", ExportAddress(&WSACleanup)},
      {"socket", ExportAddress(&::socket)},
      {"connect", ExportAddress(&::connect)},
      {"inet_addr", ExportAddress(&::inet_addr)},
      {"send", ExportAddress(&::send)},
      {"closesocket", ExportAddress(&::closesocket)},
      {"shutdown", ExportAddress(&::shutdown)},
      {"htons", ExportAddress(&::htons)},
      {"htonl", ExportAddress(&::htonl)},
      {"setsockopt", ExportAddress(&SetSocketOption)},
  };
  return FindExport(exports, name);
}

}  // namespace kivo::platform::winsock
