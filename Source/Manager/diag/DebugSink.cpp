// DebugSink: one TCP connection to the debug listener through "WINSOCK.DLL".
#include "diag/DebugSink.h"

#include <cassert>
#include <climits>
#include <cstring>
#include <mutex>

#include "Platform/Clock.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Heap.h"
#include "Platform/Process.h"
#include "Platform/Winsock.h"
#include "diag/DebugMessage.h"

namespace kivo {
namespace {

namespace ws = platform::winsock;

// The socket library and the socket: one per process, as there is one host.
struct SocketLibrary {
  void* handle = nullptr;
  ws::WsaStartupFunction startup = nullptr;
  ws::WsaCleanupFunction cleanup = nullptr;
  ws::SocketFunction socket = nullptr;
  ws::ConnectFunction connect = nullptr;
  ws::InetAddrFunction inetAddr = nullptr;
  ws::SendFunction send = nullptr;
  ws::CloseSocketFunction closeSocket = nullptr;
  ws::ShutdownFunction shutdown = nullptr;
  ws::Htons htons = nullptr;
  ws::Htonl htonl = nullptr;
  ws::SetSocketOptionFunction setOption = nullptr;  // may be missing: sends without a limit
  bool started = false;                             // WSAStartup succeeded, no WSACleanup since
  ws::Socket socketHandle = ws::kInvalidSocket;
};
SocketLibrary gSocketLibrary;
// One message at a time goes on the wire: the bytes of traces from two
// threads must not interleave.
std::mutex gSendLock;

// A send blocked this long by a peer that does not read ends the connection.
constexpr uint32_t kSendTimeoutMs = 2000;

uint32_t Ticks() { return platform::Seam<platform::Clock>::Get().Ticks(); }
uint16_t ToNetwork16(uint16_t value) { return gSocketLibrary.htons(value); }
uint32_t ToNetwork32(uint32_t value) { return gSocketLibrary.htonl(value); }
uint32_t ProcessId() { return platform::Seam<platform::Process>::Get().ProcessId(); }
uint32_t ThreadId() { return platform::Seam<platform::Process>::Get().ThreadId(); }

template <class Function>
bool LookUp(const char16_t* name, Function* function) {
  void* address =
      platform::Seam<platform::DynamicLibrary>::Get().Lookup(gSocketLibrary.handle, name);
  *function = reinterpret_cast<Function>(address);
  return address != nullptr;
}

// Loads "WINSOCK.DLL" and its ten functions; false, with nothing kept, when
// any is missing. setsockopt is taken when it is there.
bool LoadSocketLibrary() {
  auto& loader = platform::Seam<platform::DynamicLibrary>::Get();
  SocketLibrary& library = gSocketLibrary;
  if (library.handle == nullptr) library.handle = loader.Load(u"WINSOCK.DLL");
  if (library.handle == nullptr) return false;
  bool complete = LookUp(u"WSAStartup", &library.startup) &&
                  LookUp(u"WSACleanup", &library.cleanup) && LookUp(u"socket", &library.socket) &&
                  LookUp(u"connect", &library.connect) && LookUp(u"inet_addr", &library.inetAddr) &&
                  LookUp(u"send", &library.send) && LookUp(u"closesocket", &library.closeSocket) &&
                  LookUp(u"shutdown", &library.shutdown) && LookUp(u"htons", &library.htons) &&
                  LookUp(u"htonl", &library.htonl);
  if (!complete) {
    loader.Free(library.handle);
    library = SocketLibrary{};
    return false;
  }
  (void)LookUp(u"setsockopt", &library.setOption);
  return true;
}

}  // namespace

void ConnectDebugSink(DebugSink* sink, uint16_t port, const char* address) {
  sink->connected = 0;
  sink->ticks = &Ticks;
  sink->toNetwork16 = &ToNetwork16;
  sink->toNetwork32 = &ToNetwork32;
  sink->processId = &ProcessId;
  sink->threadId = &ThreadId;
  if (!LoadSocketLibrary()) return;

  SocketLibrary& library = gSocketLibrary;
  ws::WsaData data{};
  if (library.startup(ws::kVersion11, &data) != 0) return;
  library.started = true;
  if (data.version != ws::kVersion11) {
    library.cleanup();
    library.started = false;
    return;
  }
  library.socketHandle = library.socket(ws::kAddressFamilyInet, ws::kSocketStream, 0);
  if (library.socketHandle == ws::kInvalidSocket) return;
  const uint32_t listener = library.inetAddr(address);
  if (listener == ws::kAddressNone) return;
  ws::SocketAddressInet target{};
  target.family = ws::kAddressFamilyInet;
  target.port = library.htons(port);
  target.address = listener;
  if (library.connect(library.socketHandle, &target, sizeof target) != 0) return;
  if (library.setOption != nullptr) {
    const uint32_t limit = kSendTimeoutMs;
    (void)library.setOption(library.socketHandle, ws::kSocketLevel, ws::kSendTimeout,
                            reinterpret_cast<const char*>(&limit), sizeof limit);
  }
  sink->connected = 1;
}

// The time limit holds for the whole buffer: a send cut short by it comes
// back with part of the buffer sent, and the rest is not tried.
int SendAll(const uint8_t* buffer, size_t length) {
  const SocketLibrary& library = gSocketLibrary;
  const uint32_t start = Ticks();
  while (length > 0) {
    const int chunk = length > INT_MAX ? INT_MAX : static_cast<int>(length);
    const int sent =
        library.send(library.socketHandle, reinterpret_cast<const char*>(buffer), chunk, 0);
    if (sent == ws::kSocketError) return -1;
    buffer += sent;
    length -= static_cast<size_t>(sent);
    if (length > 0 && Ticks() - start >= kSendTimeoutMs) return -1;
  }
  return 0;
}

namespace {

// Forgotten at once: the descriptor number is free for others to reuse.
void CloseSocket(bool endSending) {
  SocketLibrary& library = gSocketLibrary;
  if (library.socketHandle == ws::kInvalidSocket) return;
  if (endSending) library.shutdown(library.socketHandle, ws::kShutdownSend);
  library.closeSocket(library.socketHandle);
  library.socketHandle = ws::kInvalidSocket;
}

}  // namespace

void SendTraceMessage(DebugSink* sink, const char* text) {
  assert(text != nullptr);
  std::lock_guard<std::mutex> lock(gSendLock);
  if (sink->connected == 0) return;
  const size_t textLength = std::strlen(text);
  const size_t length = TraceMessageLength(textLength);
  auto* message = static_cast<uint8_t*>(platform::HeapAllocate(length));
  if (message == nullptr) return;
  EncodeTraceMessage(*sink, {text, textLength}, message);
  // A failed send drops this message only; the next trace tries again. But
  // a send that failed only when its time limit ran out (a broken peer fails
  // at once) has a peer that does not read: the connection ends, and traces
  // go to the debugger only, instead of each waiting out the limit again.
  const uint32_t start = Ticks();
  if (SendAll(message, length) != 0 && Ticks() - start >= kSendTimeoutMs / 2) {
    sink->connected = 0;
    CloseSocket(false);
  }
  platform::HeapFree(message);
}

void CloseDebugSink(DebugSink* sink) {
  std::lock_guard<std::mutex> lock(gSendLock);
  sink->connected = 0;
  CloseSocket(true);
  SocketLibrary& library = gSocketLibrary;
  if (library.started) {
    library.cleanup();
    library.started = false;
  }
  if (library.handle != nullptr) {
    platform::Seam<platform::DynamicLibrary>::Get().Free(library.handle);
    library = SocketLibrary{};
  }
}

}  // namespace kivo
