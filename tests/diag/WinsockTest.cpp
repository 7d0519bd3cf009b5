// The built-in "WINSOCK.DLL": found by name, and the Windows Sockets 1.1 meaning of its functions.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "Loopback.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Winsock.h"
#include "Tooling/TcpServer.h"

namespace kivo::platform {
namespace {

namespace ws = winsock;
using namespace std::chrono_literals;
using test::LoopbackListener;

// Each test starts with the library loaded and started once, and must leave it started, because
// TearDown undoes exactly one startup.
class Winsock : public ::testing::Test {
 protected:
  void SetUp() override {
    library_ = Seam<DynamicLibrary>::Get().Load(u"WINSOCK.DLL");
    ASSERT_NE(library_, nullptr);
    ASSERT_EQ(Find<ws::WsaStartupFunction>(u"WSAStartup")(ws::kVersion11, &data_), 0);
  }
  void TearDown() override {
    // TearDown also runs after a failed SetUp, when there may be no library to look functions up
    // in. Cleanup comes before Free because its code belongs to the library.
    if (library_ != nullptr) {
      Find<ws::WsaCleanupFunction>(u"WSACleanup")();
      Seam<DynamicLibrary>::Get().Free(library_);
    }
  }

  // The cast is unchecked, so `Function` must be the type that belongs to `name`. A name that is
  // not exported gives null, which must not be called.
  template <class Function>
  Function Find(const char16_t* name) {
    return reinterpret_cast<Function>(Seam<DynamicLibrary>::Get().Lookup(library_, name));
  }

  // A connected stream socket to `port` on 127.0.0.1.
  ws::Socket ConnectTo(uint16_t port) {
    // The caller owns the socket and closes it, even when the connect below has failed, as that
    // only records a failure.
    ws::Socket socket = Find<ws::SocketFunction>(u"socket")(2, 1, 0);
    EXPECT_NE(socket, ws::kInvalidSocket);
    // Port and address both go in network byte order; inet_addr already returns it, while the port
    // needs htons.
    ws::SocketAddressInet address{2,
                                  Find<ws::Htons>(u"htons")(port),
                                  Find<ws::InetAddrFunction>(u"inet_addr")("127.0.0.1"),
                                  {}};
    EXPECT_EQ(Find<ws::ConnectFunction>(u"connect")(socket, &address, sizeof address), 0);
    return socket;
  }

  void* library_ = nullptr;
  ws::WsaData data_{};
};

TEST_F(Winsock, LoadsByNameInAnyCaseWithItsTenFunctions) {
  // The same handle comes back, so the spelling in another case finds the library already loaded.
  EXPECT_EQ(Seam<DynamicLibrary>::Get().Load(u"winsock.dll"), library_);
  for (const char16_t* name : {u"WSAStartup", u"WSACleanup", u"socket", u"connect", u"inet_addr",
                               u"send", u"closesocket", u"shutdown", u"htons", u"htonl"}) {
    EXPECT_NE(Seam<DynamicLibrary>::Get().Lookup(library_, name), nullptr);
  }
  // Export names are exact.
  EXPECT_EQ(Seam<DynamicLibrary>::Get().Lookup(library_, u"Send"), nullptr);
  // The library has no receiving function; these tests read at the other end, through TcpServer.
  EXPECT_EQ(Seam<DynamicLibrary>::Get().Lookup(library_, u"recv"), nullptr);
}

TEST_F(Winsock, StartupGrantsVersion11AndRefusesOlderRequests) {
  EXPECT_EQ(data_.version, 0x0101);
  auto startup = Find<ws::WsaStartupFunction>(u"WSAStartup");
  auto cleanup = Find<ws::WsaCleanupFunction>(u"WSACleanup");
  ws::WsaData data{};
  // A request for 2.2 succeeds but is granted 1.1, so a caller has to look at the returned
  // version. This startup is paired with the cleanup below, leaving the fixture's own for
  // TearDown.
  EXPECT_EQ(startup(0x0202, &data), 0);
  EXPECT_EQ(data.version, 0x0101);
  EXPECT_EQ(cleanup(), 0);
  // The major version is in the low byte, so this asks for 1.0. The two refused startups need no
  // cleanup.
  EXPECT_NE(startup(0x0001, &data), 0);
  EXPECT_NE(startup(0x0101, nullptr), 0);
}

TEST_F(Winsock, SocketNeedsAStartedLibrary) {
  auto cleanup = Find<ws::WsaCleanupFunction>(u"WSACleanup");
  // Undoes the fixture's only startup, so both the socket and a further cleanup must fail.
  ASSERT_EQ(cleanup(), 0);
  EXPECT_EQ(Find<ws::SocketFunction>(u"socket")(2, 1, 0), ws::kInvalidSocket);
  EXPECT_EQ(cleanup(), ws::kSocketError);
  // Starts the library again for the cleanup in TearDown.
  ASSERT_EQ(Find<ws::WsaStartupFunction>(u"WSAStartup")(ws::kVersion11, &data_), 0);
}

TEST_F(Winsock, InetAddrTakesDottedAddressesInNetworkOrder) {
  auto inetAddr = Find<ws::InetAddrFunction>(u"inet_addr");
  auto htonl = Find<ws::Htonl>(u"htonl");
  EXPECT_EQ(inetAddr("127.0.0.1"), htonl(0x7F000001));
  EXPECT_EQ(inetAddr("10.1.2.3"), htonl(0x0A010203));
  // The all-ones address is well formed, but its value is the one that reports failure, so it
  // cannot be told from a bad address. Host names are not resolved, and a fifth part or a part
  // above 255 is refused.
  for (const char* bad : {"255.255.255.255", "", "localhost", "1.2.3.4.5", "300.1.1.1"}) {
    EXPECT_EQ(inetAddr(bad), ws::kAddressNone) << bad;
  }
  EXPECT_EQ(inetAddr(nullptr), ws::kAddressNone);
  EXPECT_EQ(Find<ws::Htons>(u"htons")(0x658E), 0x8E65);
}

TEST_F(Winsock, SendsToAListenerAndShutsDownForSending) {
  TcpServer& server = Seam<TcpServer>::Get();
  LoopbackListener listener;
  ASSERT_TRUE(listener.listening()) << listener.error();
  ws::Socket socket = ConnectTo(listener.port());
  TcpServer::Handle accepted = listener.Accept();
  ASSERT_GE(accepted, 0);

  EXPECT_EQ(Find<ws::SendFunction>(u"send")(socket, "hello", 5, 0), 5);
  EXPECT_EQ(Find<ws::ShutdownFunction>(u"shutdown")(socket, ws::kShutdownSend), 0);
  uint8_t received[16];
  // The buffer has room for 16 bytes, so anything sent beyond "hello" would show in the count.
  EXPECT_EQ(server.Receive(accepted, received), 5);
  EXPECT_EQ(std::string(received, received + 5), "hello");
  EXPECT_EQ(server.Receive(accepted, received), 0);  // the peer's end of sending

  EXPECT_EQ(Find<ws::CloseSocketFunction>(u"closesocket")(socket), 0);
  server.Close(accepted);
}

TEST_F(Winsock, SendToAClosedPeerFailsWithoutSigpipe) {
  ws::Socket socket = 0;
  {
    LoopbackListener listener;
    ASSERT_TRUE(listener.listening()) << listener.error();
    socket = ConnectTo(listener.port());
    // Both the accepted connection and, at the end of this scope, the listener are gone before the
    // first send.
    Seam<TcpServer>::Get().Close(listener.Accept());
  }

  // SIGPIPE's default action would end this test process.
  auto send = Find<ws::SendFunction>(u"send");
  std::string block(65536, 'x');
  int result = 0;
  // The first sends may still succeed, as the system takes the data before it learns that the peer
  // has closed. Up to 100 blocks, about 6.5 million bytes, give the failure time to show.
  for (int i = 0; i < 100 && result != ws::kSocketError; ++i) {
    result = send(socket, block.data(), static_cast<int>(block.size()), 0);
  }
  EXPECT_EQ(result, ws::kSocketError);
  Find<ws::CloseSocketFunction>(u"closesocket")(socket);
}

// A peer that never reads: the send fails once the limit has passed instead
// of blocking for ever.
TEST_F(Winsock, ASendTimeLimitEndsASendThatCannotGoOn) {
  LoopbackListener listener;
  ASSERT_TRUE(listener.listening()) << listener.error();
  ws::Socket socket = ConnectTo(listener.port());
  TcpServer::Handle accepted = listener.Accept();
  ASSERT_GE(accepted, 0);
  auto setOption = Find<ws::SetSocketOptionFunction>(u"setsockopt");
  ASSERT_NE(setOption, nullptr);
  // In milliseconds, handed over as the four bytes of this integer.
  const uint32_t limit = 100;
  const char* value = reinterpret_cast<const char*>(&limit);
  EXPECT_EQ(setOption(socket, ws::kSocketLevel, ws::kSendTimeout, value, 4), 0);
  // A value of the wrong size, another option and another level are each refused; the limit set
  // above stays in force for the sends below.
  EXPECT_EQ(setOption(socket, ws::kSocketLevel, ws::kSendTimeout, value, 2), ws::kSocketError);
  EXPECT_EQ(setOption(socket, ws::kSocketLevel, 0x0008, value, 4), ws::kSocketError);
  EXPECT_EQ(setOption(socket, 6, ws::kSendTimeout, value, 4), ws::kSocketError);

  auto send = Find<ws::SendFunction>(u"send");
  const std::string block(65536, 'x');
  const auto start = std::chrono::steady_clock::now();
  int result = 0;
  // The clock is read between sends, so the 20 seconds bound a run of sends that keep succeeding;
  // a send that blocks is ended by the limit itself.
  while (result != ws::kSocketError && std::chrono::steady_clock::now() - start < 20s) {
    result = send(socket, block.data(), static_cast<int>(block.size()), 0);
  }
  EXPECT_EQ(result, ws::kSocketError);
  Find<ws::CloseSocketFunction>(u"closesocket")(socket);
  // The peer stays open and unread until here, so the sends fail because the buffers are full and
  // not because the connection has closed.
  Seam<TcpServer>::Get().Close(accepted);
}

TEST_F(Winsock, ConnectWithoutAListenerFails) {
  uint16_t port = test::UnusedLoopbackPort();

  ws::Socket socket = Find<ws::SocketFunction>(u"socket")(2, 1, 0);
  ws::SocketAddressInet address{2,
                                Find<ws::Htons>(u"htons")(port),
                                Find<ws::InetAddrFunction>(u"inet_addr")("127.0.0.1"),
                                {}};
  EXPECT_EQ(Find<ws::ConnectFunction>(u"connect")(socket, &address, sizeof address),
            ws::kSocketError);
  // Eight bytes are less than the whole address structure, and such a length is refused.
  EXPECT_EQ(Find<ws::ConnectFunction>(u"connect")(socket, &address, 8), ws::kSocketError);
  // A socket whose connect failed is still open and has to be closed.
  EXPECT_EQ(Find<ws::CloseSocketFunction>(u"closesocket")(socket), 0);
  EXPECT_EQ(Find<ws::CloseSocketFunction>(u"closesocket")(ws::kInvalidSocket), ws::kSocketError);
}

}  // namespace
}  // namespace kivo::platform
