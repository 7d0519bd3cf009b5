// The debug sink against a real TCP listener on 127.0.0.1: connecting, sending, closing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "ForwardingLoader.h"
#include "Loopback.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Process.h"
#include "Tooling/TcpServer.h"
#include "diag/DebugMessage.h"
#include "diag/DebugSink.h"

namespace kivo {
namespace {

using namespace std::chrono_literals;
using platform::Seam;
using platform::TcpServer;

// A listener on a port of its own, so these tests may run side by side.
class ListenerFixture : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can count on a working
  // port.
  void SetUp() override { ASSERT_TRUE(listener_.listening()) << listener_.error(); }
  // Runs after a failed assertion too. Tests that closed the sink themselves get a second close
  // here, which therefore has to be harmless.
  void TearDown() override {
    CloseDebugSink(&sink_);
    test::Server().Close(accepted_);
  }

  // Keeps the handle in accepted_, so that TearDown closes it.
  void AcceptConnection() {
    accepted_ = listener_.Accept();
    ASSERT_GE(accepted_, 0);
  }

  test::LoopbackListener listener_;
  // Members are initialized in the order declared, so this must stay below listener_.
  const uint16_t port_ = listener_.port();
  TcpServer::Handle accepted_ = -1;
  DebugSink sink_{};
};

using DebugSinkConnection = ListenerFixture;

TEST_F(DebugSinkConnection, SendsOneMessagePerTraceAndEndsTheStreamOnClose) {
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  ASSERT_EQ(sink_.connected, 1);
  AcceptConnection();

  SendTraceMessage(&sink_, "abc");
  SendTraceMessage(&sink_, "");
  // Both messages arrive on one stream without gaps: 72 bytes for "abc" and 69 for the empty text.
  std::vector<uint8_t> bytes = test::ReceiveBytes(accepted_, 72 + 69);
  ASSERT_EQ(bytes.size(), 72u + 69u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6),
            (std::vector<uint8_t>{1, 0, 0, 0, 0, 0x48}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 63, bytes.begin() + 72),
            (std::vector<uint8_t>{0x05, 0x00, 0x03, 'a', 'b', 'c', 0, 0, 0}));

  TraceDecoding first = DecodeTraceMessage(bytes);
  ASSERT_EQ(first.status, TraceDecoding::kComplete) << first.problem;
  EXPECT_EQ(first.trace.text, "abc");
  // The sender and thread records both carry the id of the calling thread, which is this one.
  const uint32_t thread = Seam<platform::Process>::Get().ThreadId();
  EXPECT_EQ(first.trace.sender, thread);
  EXPECT_EQ(first.trace.thread, thread);
  TraceDecoding second = DecodeTraceMessage(std::span(bytes).subspan(72));
  ASSERT_EQ(second.status, TraceDecoding::kComplete) << second.problem;
  EXPECT_EQ(second.trace.text, "");
  // Two sends can fall within one tick, so equal values are fine.
  EXPECT_GE(second.trace.ticks, first.trace.ticks);

  CloseDebugSink(&sink_);
  EXPECT_EQ(sink_.connected, 0);
  EXPECT_TRUE(test::PeerEnded(accepted_));
}

TEST_F(DebugSinkConnection, ConnectsAgainAfterClosing) {
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  ASSERT_EQ(sink_.connected, 1);
  CloseDebugSink(&sink_);
  // Nobody accepts in this test; TCP completes the connection in the listener's queue.
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  EXPECT_EQ(sink_.connected, 1);
}

TEST_F(DebugSinkConnection, AddressesThatAreNotIPv4GiveNoConnection) {
  for (const char* address : {"255.255.255.255", "", "localhost"}) {
    // A new sink for each address, so no state from the attempt before can affect the result.
    DebugSink sink{};
    ConnectDebugSink(&sink, port_, address);
    EXPECT_EQ(sink.connected, 0) << address;
    SendTraceMessage(&sink, "not sent");
    CloseDebugSink(&sink);
  }
  // Checked after the sends as well, which must not open a connection of their own.
  EXPECT_FALSE(listener_.ConnectionPending());
}

TEST_F(DebugSinkConnection, SendsNothingWhileDisconnected) {
  DebugSink cleared{};
  SendTraceMessage(&cleared, "abc");
  EXPECT_FALSE(listener_.ConnectionPending());
}

TEST_F(DebugSinkConnection, ClosingTwiceLeavesOtherSocketsAlone) {
  // A failed attempt keeps its socket until the close; a second close must
  // not close whatever reuses that descriptor number.
  ConnectDebugSink(&sink_, port_, "255.255.255.255");
  CloseDebugSink(&sink_);
  std::string error;
  // Opened between the two closes, when the descriptor number just given up is free to be handed
  // out again. Port 0 lets the system choose one.
  TcpServer::Handle other = test::Server().Listen("127.0.0.1", 0, &error);
  ASSERT_GE(other, 0) << error;
  CloseDebugSink(&sink_);
  // Still having a local port shows that the second close did not hit this socket.
  EXPECT_NE(test::Server().LocalPort(other), 0);
  test::Server().Close(other);
}

TEST_F(DebugSinkConnection, AFailedSendKeepsTheSinkMarkedConnected) {
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  ASSERT_EQ(sink_.connected, 1);
  AcceptConnection();
  test::Server().Close(accepted_);
  // The handle is already closed; -1 keeps TearDown from closing its number again.
  accepted_ = -1;
  std::string big(kMaxTraceTextLength, 'x');
  // A send may still succeed right after the peer has closed, as the data only goes into a buffer.
  // Fifty messages of 65,601 bytes, about 3.3 MB, go on well past that point.
  for (int i = 0; i < 50; ++i) SendTraceMessage(&sink_, big.c_str());
  EXPECT_EQ(sink_.connected, 1);
}

// The real loader, counting the calls of the socket library's send.
class SendCounter final : public test::ForwardingLoader {
 public:
  // The counter is static and would otherwise carry over from an earlier instance.
  SendCounter() { sends = 0; }
  // Swaps in Send for the one name it watches and passes other lookups through, a failed one
  // included. The real address is stored before the replacement is handed out, since Send needs it
  // from its first call.
  void* Lookup(void* handle, const char16_t* name) override {
    void* function = real_.Lookup(handle, name);
    if (function == nullptr || std::u16string_view(name) != u"send") return function;
    realSend = reinterpret_cast<platform::winsock::SendFunction>(function);
    return reinterpret_cast<void*>(&Send);
  }

  // Static because the library's function type has no room for an object pointer, so Send can
  // reach only static state.
  static inline int sends = 0;

 private:
  static int Send(platform::winsock::Socket socket, const char* buffer, int length, int flags) {
    ++sends;
    return realSend(socket, buffer, length, flags);
  }
  static inline platform::winsock::SendFunction realSend = nullptr;
};

// Its sends block once the connection's buffers are full; the sink gives
// up after its time limit, and later traces send nothing.
TEST_F(DebugSinkConnection, APeerThatNeverReadsEndsTheConnectionAfterTheTimeLimit) {
  SendCounter loader;
  // The loader comes first for two reasons: it picks up the real loader when constructed, and
  // would forward to itself if the seam already pointed at it; and it must outlive the seam.
  platform::ScopedSeam<platform::DynamicLibrary> seam(loader);
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  ASSERT_EQ(sink_.connected, 1);
  AcceptConnection();
  const std::string big(kMaxTraceTextLength, 'x');
  const auto start = std::chrono::steady_clock::now();
  // The 30 s only stop a sink that never gives up from hanging the test; the 10 s below are the
  // actual limit.
  while (sink_.connected == 1 && std::chrono::steady_clock::now() - start < 30s) {
    SendTraceMessage(&sink_, big.c_str());
  }
  EXPECT_EQ(sink_.connected, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
  const int sent = SendCounter::sends;
  // Without this check, a replacement that was never called would let the comparison below pass
  // with 0 and 0.
  ASSERT_GT(sent, 0);
  SendTraceMessage(&sink_, big.c_str());
  EXPECT_EQ(SendCounter::sends, sent);
}

TEST(DebugSinkWithoutListener, StaysDisconnected) {
  DebugSink sink{};
  ConnectDebugSink(&sink, test::UnusedLoopbackPort(), "127.0.0.1");
  EXPECT_EQ(sink.connected, 0);
  SendTraceMessage(&sink, "dropped");
  CloseDebugSink(&sink);
}

// The real loader, except for the socket library or one of its functions.
class PartialLoader final : public test::ForwardingLoader {
 public:
  // Takes either a library name or a function name, as Load and Lookup both compare with it. The
  // view does not copy the text, so the argument must outlive the loader, as a literal does.
  explicit PartialLoader(const char16_t* refused) : refused_(refused) {}
  void* Load(const char16_t* path) override {
    // Counts attempts, so a refused load is included.
    ++loads;
    return std::u16string_view(path) == refused_ ? nullptr : real_.Load(path);
  }
  void* Lookup(void* handle, const char16_t* name) override {
    return std::u16string_view(name) == refused_ ? nullptr : real_.Lookup(handle, name);
  }
  void Free(void* handle) override {
    ++frees;
    real_.Free(handle);
  }

  int loads = 0;
  int frees = 0;

 private:
  std::u16string_view refused_;
};

using DebugSinkLibrary = ListenerFixture;

TEST_F(DebugSinkLibrary, WithoutTheSocketLibraryNothingConnects) {
  PartialLoader loader(u"WINSOCK.DLL");
  platform::ScopedSeam<platform::DynamicLibrary> seam(loader);
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  EXPECT_EQ(sink_.connected, 0);
  // One attempt and no second: the sink does not fall back to another library name.
  EXPECT_EQ(loader.loads, 1);
  CloseDebugSink(&sink_);
  // A load that failed leaves no handle to give back.
  EXPECT_EQ(loader.frees, 0);
  EXPECT_FALSE(listener_.ConnectionPending());
}

TEST_F(DebugSinkLibrary, WithoutSetsockoptItSendsWithoutATimeLimit) {
  PartialLoader loader(u"setsockopt");
  platform::ScopedSeam<platform::DynamicLibrary> seam(loader);
  ConnectDebugSink(&sink_, port_, "127.0.0.1");
  ASSERT_EQ(sink_.connected, 1);
  AcceptConnection();
  SendTraceMessage(&sink_, "abc");
  // The whole 72-byte message arrives, so a missing setsockopt costs only the time limit and not
  // the connection.
  EXPECT_EQ(test::ReceiveBytes(accepted_, 72).size(), 72u);
}

TEST_F(DebugSinkLibrary, AMissingFunctionUnloadsTheLibrary) {
  for (const char16_t* missing : {u"WSAStartup", u"htonl"}) {
    // A loader per round starts the counts at 0 again.
    PartialLoader loader(missing);
    platform::ScopedSeam<platform::DynamicLibrary> seam(loader);
    DebugSink sink{};
    ConnectDebugSink(&sink, port_, "127.0.0.1");
    EXPECT_EQ(sink.connected, 0);
    // Already 1 before the close: the failed connect itself unloads the library.
    EXPECT_EQ(loader.frees, 1);
    CloseDebugSink(&sink);
    EXPECT_EQ(loader.frees, 1);  // nothing left to free
  }
  EXPECT_FALSE(listener_.ConnectionPending());
}

}  // namespace
}  // namespace kivo
