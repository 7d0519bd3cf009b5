// ForwardingLoader: the real library loader, for a test to change one of its answers.
#pragma once

#include <cstdint>
#include <string_view>

#include "ByteOrder.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Winsock.h"
#include "diag/DebugMessage.h"

namespace kivo::test {

// Forwards everything to the loader that was in place when it was made.
class ForwardingLoader : public platform::DynamicLibrary {
 public:
  void* Load(const char16_t* path) override { return real_.Load(path); }
  void* Lookup(void* handle, const char16_t* name) override { return real_.Lookup(handle, name); }
  void Free(void* handle) override { real_.Free(handle); }
  size_t FileName(void* handle, char16_t* destination, size_t capacity) override {
    return real_.FileName(handle, destination, capacity);
  }
  void* HandleOf(const void* address) override { return real_.HandleOf(address); }
  unsigned LastError() override { return real_.LastError(); }

 protected:
  ~ForwardingLoader() = default;
  platform::DynamicLibrary& real_ = platform::Seam<platform::DynamicLibrary>::Get();
};

// Sends the socket library's connects to the debug port to `port` instead,
// so that tests need not hold the machine's one debug port (other test runs
// on the machine use it too). Everything else is the real library.
class DebugPortRedirect final : public ForwardingLoader {
 public:
  explicit DebugPortRedirect(uint16_t port) { target = port; }

  void* Lookup(void* handle, const char16_t* name) override {
    void* function = real_.Lookup(handle, name);
    if (function == nullptr || std::u16string_view(name) != u"connect") return function;
    realConnect = reinterpret_cast<platform::winsock::ConnectFunction>(function);
    return reinterpret_cast<void*>(&Connect);
  }

  static inline uint16_t target = 0;
  static inline uint16_t requested = 0;  // the port the last connect asked for

 private:
  static int Connect(platform::winsock::Socket socket,
                     const platform::winsock::SocketAddressInet* address, int length) {
    platform::winsock::SocketAddressInet redirected = *address;
    requested = Network16(address->port);
    if (requested == kDebugPort) redirected.port = Network16(target);
    return realConnect(socket, &redirected, length);
  }
  static inline platform::winsock::ConnectFunction realConnect = nullptr;
};

}  // namespace kivo::test
