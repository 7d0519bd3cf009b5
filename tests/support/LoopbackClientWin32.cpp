// LoopbackClientWin32: Winsock, apart from the library's headers, which
// define GUID, HRESULT and IUnknown as windows.h does.
#include <winsock2.h>

#include "LoopbackClient.h"

namespace kivo::test {

LoopbackClient::LoopbackClient(uint16_t port) {
  // Each client holds its own use of Winsock, given back when it goes.
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
  const SOCKET handle = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  socket_ = handle == INVALID_SOCKET ? -1 : static_cast<intptr_t>(handle);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  connected_ = socket_ != -1 &&
               ::connect(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

LoopbackClient::~LoopbackClient() {
  if (socket_ != -1) closesocket(static_cast<SOCKET>(socket_));
  WSACleanup();
}

bool LoopbackClient::Send(const std::string& bytes) {
  return ::send(static_cast<SOCKET>(socket_), bytes.data(), static_cast<int>(bytes.size()), 0) ==
         static_cast<int>(bytes.size());
}

bool LoopbackClient::ClosedByListener() {
  const DWORD timeout = 5000;
  setsockopt(static_cast<SOCKET>(socket_), SOL_SOCKET, SO_RCVTIMEO,
             reinterpret_cast<const char*>(&timeout), sizeof timeout);
  char byte;
  return ::recv(static_cast<SOCKET>(socket_), &byte, 1, 0) == 0;
}

}  // namespace kivo::test
