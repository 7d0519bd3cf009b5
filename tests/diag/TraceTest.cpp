// Tracing through the host: the debugger always, the listener named by "DebugIP" once connected.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Loopback.h"
#include "TestEnvironment.h"
#include "diag/DebugMessage.h"
#include "kivo/ComPtr.h"
#include "kivo/Kivo.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {
namespace {

using test::LoopbackListener;
using test::TcpServer;

// Each test has its own registry, debugger log and host; they listen on the
// fixed debug port, so they never run side by side (RESOURCE_LOCK).
class Trace : public ::testing::Test {
 protected:
  void TearDown() override {
    strings_.clear();
    ReleaseHost();
    test::Server().Close(accepted_);
  }

  IHost* Host() {
    if (host_ == nullptr) {
      EXPECT_EQ(GetHost(&host_), S_OK);
    }
    return host_;
  }
  void ReleaseHost() {
    if (host_ != nullptr) host_->Release();
    host_ = nullptr;
  }

  static void SetDebugAddress(const char16_t* address) {
    ASSERT_EQ(WriteStringValue(platform::HKEY_CURRENT_USER, {kZentrovaKey, kDebugIpValue}, address),
              S_OK);
  }

  [[nodiscard]] std::string DebuggerOutput() const {
    std::ifstream log(logs_ / "debug.log", std::ios::binary);
    std::stringstream contents;
    contents << log.rdbuf();
    return contents.str();
  }

  IString* String(const char16_t* text) {
    IString* string = nullptr;
    EXPECT_EQ(Host()->CreateWideString(text, &string), S_OK);
    strings_.push_back(Ref<IString>::Adopt(string));
    return string;
  }

  // The traces that arrive on the listener's one connection.
  std::vector<std::string> ReceiveTraces(LoopbackListener& listener, size_t count) {
    if (accepted_ < 0) accepted_ = listener.Accept();
    std::vector<std::string> texts;
    EXPECT_GE(accepted_, 0) << "no connection";
    std::vector<uint8_t> pending;
    while (accepted_ >= 0 && texts.size() < count) {
      TraceDecoding decoding = DecodeTraceMessage(pending);
      if (decoding.status == TraceDecoding::kIncomplete) {
        std::vector<uint8_t> more = test::ReceiveBytes(accepted_, 1);
        if (more.empty()) break;
        pending.insert(pending.end(), more.begin(), more.end());
        continue;
      }
      EXPECT_EQ(decoding.status, TraceDecoding::kComplete) << decoding.problem;
      if (decoding.status != TraceDecoding::kComplete) break;
      EXPECT_EQ(decoding.trace.thread, static_cast<uint32_t>(gettid()));
      texts.emplace_back(decoding.trace.text);
      pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(decoding.length));
    }
    EXPECT_TRUE(pending.empty()) << "bytes beyond the traces";
    return texts;
  }

  test::TempRegistry registry_;
  test::TempDirectory logs_;
  test::ScopedEnvironment debugLog_{"KIVO_DEBUG_LOG", (logs_ / "debug.log").string()};
  IHost* host_ = nullptr;
  std::vector<Ref<IString>> strings_;
  TcpServer::Handle accepted_ = -1;
};

TEST_F(Trace, EveryTraceReachesTheDebuggerAndTheListener) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();

  Host()->TraceText("abc");
  Host()->TraceString(String(u"narrow \xE9"));
  Host()->TraceString(String(u"wide \u263A!"));
  Host()->TraceText("");
  Host()->TraceText(nullptr);
  EXPECT_EQ(ReceiveTraces(listener, 5),
            (std::vector<std::string>{"abc", "narrow \xE9", "wide ?!", "", ""}));
  EXPECT_EQ(DebuggerOutput(), "abc\nnarrow \xC3\xA9\nwide ?!\n\n\n");
}

TEST_F(Trace, TheFirstTraceOpensTheOnlyConnection) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();

  Host()->TraceText("one");
  Host()->TraceText("two");
  EXPECT_EQ(ReceiveTraces(listener, 2), (std::vector<std::string>{"one", "two"}));
  EXPECT_FALSE(listener.ConnectionPending());
}

TEST_F(Trace, ANullStringGivesALineBreakAndLeavesTheChannelClosed) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();

  Host()->TraceString(nullptr);
  EXPECT_EQ(DebuggerOutput(), "\n");
  EXPECT_FALSE(listener.ConnectionPending());
  Host()->TraceString(String(u"later"));
  EXPECT_EQ(ReceiveTraces(listener, 1), (std::vector<std::string>{"later"}));
}

TEST_F(Trace, ALongTextIsCutInTheMessageOnly) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();

  const std::string text(kMaxTraceTextLength + 100, 'x');
  Host()->TraceText(text.c_str());
  EXPECT_EQ(ReceiveTraces(listener, 1), (std::vector<std::string>{text.substr(0, 65532)}));
  EXPECT_EQ(DebuggerOutput(), text + "\n");
}

// A first trace that finds no usable listener: tracing goes on to the
// debugger, and this host never tries again even once a listener is there.
struct NoConnection {
  const char* name;
  const char16_t* debugIp;  // null: no value
  bool listening;           // during the first trace
};
void PrintTo(const NoConnection& setting, std::ostream* out) { *out << setting.name; }

class TraceWithoutConnection : public Trace, public ::testing::WithParamInterface<NoConnection> {};

TEST_P(TraceWithoutConnection, GoesToTheDebuggerOnlyAndIsNotRetried) {
  const NoConnection& setting = GetParam();
  if (setting.debugIp != nullptr) SetDebugAddress(setting.debugIp);
  {
    std::optional<LoopbackListener> listener;
    if (setting.listening) listener.emplace(kDebugPort);
    Host()->TraceText("first");
    if (listener) {
      EXPECT_FALSE(listener->ConnectionPending());
    }
  }
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();
  Host()->TraceString(String(u"second"));
  EXPECT_FALSE(listener.ConnectionPending());
  EXPECT_EQ(DebuggerOutput(), "first\nsecond\n");
}

INSTANTIATE_TEST_SUITE_P(Settings, TraceWithoutConnection,
                         ::testing::Values(NoConnection{"NoDebugIp", nullptr, true},
                                           NoConnection{"AllOnesAddress", u"255.255.255.255", true},
                                           NoConnection{"NotAnAddress", u"debug-host", true},
                                           NoConnection{"NoListener", u"127.0.0.1", false}),
                         [](const ::testing::TestParamInfo<NoConnection>& info) {
                           return info.param.name;
                         });

TEST_F(Trace, AHostThatNeverTracedDoesNotConnect) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();
  Host();
  ReleaseHost();
  EXPECT_FALSE(listener.ConnectionPending());
  EXPECT_EQ(DebuggerOutput(), "");
}

TEST_F(Trace, TheHostsEndClosesTheConnectionAndTheNextHostOpensItsOwn) {
  SetDebugAddress(u"127.0.0.1");
  LoopbackListener listener(kDebugPort);
  ASSERT_TRUE(listener.listening()) << listener.error();

  Host()->TraceText("first host");
  EXPECT_EQ(ReceiveTraces(listener, 1), (std::vector<std::string>{"first host"}));
  strings_.clear();
  ReleaseHost();
  EXPECT_TRUE(test::PeerEnded(accepted_));
  test::Server().Close(accepted_);
  accepted_ = -1;

  Host()->TraceText("second host");
  EXPECT_EQ(ReceiveTraces(listener, 1), (std::vector<std::string>{"second host"}));
}

}  // namespace
}  // namespace kivo
