// Tracing through the host: the debugger always, the listener named by "DebugIP" once connected.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ForwardingLoader.h"
#include "Loopback.h"
#include "Platform/Process.h"
#include "TestEnvironment.h"
#include "diag/DebugMessage.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {
namespace {

using namespace std::chrono_literals;
using test::LoopbackListener;
using test::TcpServer;

// Each test has its own registry, debugger log, host and listener; the
// host's connects to the debug port reach the listener's own port.
class Trace : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(listener_.listening()) << listener_.error(); }
  // The host is released here, not by a member's destructor, so it ends while the redirected port,
  // the registry and the log folder are still in place.
  void TearDown() override {
    strings_.clear();
    ReleaseHost();
    test::Server().Close(accepted_);
  }

  // Makes the host on first use, so a test can set the registry before it exists. Later calls hand
  // back the same pointer without a further reference, which is why one Release in ReleaseHost is
  // enough.
  IHost* Host() {
    if (host_ == nullptr) {
      EXPECT_EQ(GetHost(&host_), S_OK);
    }
    return host_;
  }
  // Setting the pointer to null lets TearDown call this again after a test has done so, and makes
  // the following Host() ask for a new host.
  void ReleaseHost() {
    if (host_ != nullptr) host_->Release();
    host_ = nullptr;
  }

  // A failed ASSERT leaves only this function; the calling test records the failure and goes on.
  static void SetDebugAddress(const char16_t* address) {
    ASSERT_EQ(WriteStringValue(platform::HKEY_CURRENT_USER, {kZentrovaKey, kDebugIpValue}, address),
              S_OK);
  }

  // A log that was never created reads as an empty string, the same as an empty one. Binary mode
  // keeps the line ends as they were written.
  [[nodiscard]] std::string DebuggerOutput() const {
    std::ifstream log(logs_ / "debug.log", std::ios::binary);
    std::stringstream contents;
    contents << log.rdbuf();
    return contents.str();
  }

  // The fixture keeps the reference, so the returned pointer is borrowed: it must not be released
  // by the test or used after `strings_` is cleared.
  IString* String(const char16_t* text) {
    IString* string = nullptr;
    EXPECT_EQ(Host()->CreateWideString(text, &string), S_OK);
    strings_.push_back(Ref<IString>::Adopt(string));
    return string;
  }

  // The traces that arrive on the listener's one connection, all sent from
  // this thread.
  std::vector<std::string> ReceiveTraces(size_t count) {
    return ReceiveTracesFrom(count, platform::Seam<platform::Process>::Get().ThreadId());
  }
  std::vector<std::string> ReceiveTracesOfAnyThread(size_t count) {
    return ReceiveTracesFrom(count, std::nullopt);
  }
  // Accepts the connection on the first call and reads the same one on later calls. It alternates
  // between decoding the front of `pending` and reading more, because one read may hold part of a
  // message or several messages. `pending` ends with the call, so ask for all the traces sent so
  // far: bytes left over fail the test.
  std::vector<std::string> ReceiveTracesFrom(size_t count, std::optional<uint32_t> thread) {
    if (accepted_ < 0) accepted_ = listener_.Accept();
    std::vector<std::string> texts;
    EXPECT_GE(accepted_, 0) << "no connection";
    std::vector<uint8_t> pending;
    while (accepted_ >= 0 && texts.size() < count) {
      TraceDecoding decoding = DecodeTraceMessage(pending);
      if (decoding.status == TraceDecoding::kIncomplete) {
        // Asking for one byte returns whatever the first read brings, up to 4096 bytes. A larger
        // count could wait two seconds for bytes that are not coming.
        std::vector<uint8_t> more = test::ReceiveBytes(accepted_, 1);
        // The peer has ended or fallen silent. The caller gets fewer texts than it asked for, and
        // its comparison shows which are missing.
        if (more.empty()) break;
        pending.insert(pending.end(), more.begin(), more.end());
        continue;
      }
      EXPECT_EQ(decoding.status, TraceDecoding::kComplete) << decoding.problem;
      // Without a complete message there is no length to step over, so reading cannot go on.
      if (decoding.status != TraceDecoding::kComplete) break;
      if (thread) {
        EXPECT_EQ(decoding.trace.thread, *thread);
      }
      texts.emplace_back(decoding.trace.text);
      pending.erase(pending.begin(), pending.begin() + static_cast<ptrdiff_t>(decoding.length));
    }
    EXPECT_TRUE(pending.empty()) << "bytes beyond the traces";
    return texts;
  }

  // The order of these members matters: `redirect_` takes the listener's port, `redirection_`
  // installs `redirect_`, and `debugLog_` needs the folder of `logs_`. They are destroyed in
  // reverse.
  LoopbackListener listener_;
  test::DebugPortRedirect redirect_{listener_.port()};
  platform::ScopedSeam<platform::DynamicLibrary> redirection_{redirect_};
  test::TempRegistry registry_;
  test::TempDirectory logs_;
  test::ScopedEnvironment debugLog_{"KIVO_DEBUG_LOG", (logs_ / "debug.log").string()};
  IHost* host_ = nullptr;
  std::vector<Ref<IString>> strings_;
  // Negative until ReceiveTracesFrom accepts a connection.
  TcpServer::Handle accepted_ = -1;
};

TEST_F(Trace, EveryTraceReachesTheDebuggerAndTheListener) {
  SetDebugAddress(u"127.0.0.1");

  Host()->TraceText("abc");
  Host()->TraceString(String(u"narrow \xE9"));
  Host()->TraceString(String(u"wide \u263A!"));
  Host()->TraceText("");
  Host()->TraceText(nullptr);
  // The listener gets U+00E9 as the single byte E9, while the debugger log holds it as UTF-8, C3
  // A9. U+263A becomes a question mark in both. Empty and null text each arrive as an empty trace.
  EXPECT_EQ(ReceiveTraces(5), (std::vector<std::string>{"abc", "narrow \xE9", "wide ?!", "", ""}));
  EXPECT_EQ(DebuggerOutput(), "abc\nnarrow \xC3\xA9\nwide ?!\n\n\n");
}

TEST_F(Trace, TheFirstTraceOpensTheOnlyConnection) {
  SetDebugAddress(u"127.0.0.1");

  Host()->TraceText("one");
  Host()->TraceText("two");
  EXPECT_EQ(ReceiveTraces(2), (std::vector<std::string>{"one", "two"}));
  // The first connection was already accepted, so one still waiting here would be a second.
  EXPECT_FALSE(listener_.ConnectionPending());
  EXPECT_EQ(test::DebugPortRedirect::requested, kDebugPort);
}

TEST_F(Trace, ANullStringGivesALineBreakAndLeavesTheChannelClosed) {
  SetDebugAddress(u"127.0.0.1");

  // Receiving "later" as the first trace also shows that the null string sent no message and did
  // not use up the host's one attempt to connect.
  Host()->TraceString(nullptr);
  EXPECT_EQ(DebuggerOutput(), "\n");
  EXPECT_FALSE(listener_.ConnectionPending());
  Host()->TraceString(String(u"later"));
  EXPECT_EQ(ReceiveTraces(1), (std::vector<std::string>{"later"}));
}

TEST_F(Trace, ALongTextIsCutInTheMessageOnly) {
  SetDebugAddress(u"127.0.0.1");

  const std::string text(kMaxTraceTextLength + 100, 'x');
  Host()->TraceText(text.c_str());
  // The limit is written out as a number, so a change of the constant fails here. A second message
  // carrying the cut-off rest would fail the check for leftover bytes in ReceiveTracesFrom.
  EXPECT_EQ(ReceiveTraces(1), (std::vector<std::string>{text.substr(0, 65532)}));
  EXPECT_EQ(DebuggerOutput(), text + "\n");
}

// A first trace that finds no usable listener: tracing goes on to the
// debugger, and this host never tries again even once a listener is there.
struct NoConnection {
  const char* name;
  const char16_t* debugIp;  // null: no value
  // False points the redirect at an unused port; the fixture's own listener stays open.
  bool listening;           // during the first trace
};
void PrintTo(const NoConnection& setting, std::ostream* out) { *out << setting.name; }

class TraceWithoutConnection : public Trace, public ::testing::WithParamInterface<NoConnection> {};

TEST_P(TraceWithoutConnection, GoesToTheDebuggerOnlyAndIsNotRetried) {
  const NoConnection& setting = GetParam();
  if (setting.debugIp != nullptr) SetDebugAddress(setting.debugIp);
  if (!setting.listening) test::DebugPortRedirect::target = test::UnusedLoopbackPort();
  Host()->TraceText("first");
  EXPECT_FALSE(listener_.ConnectionPending());

  // From here a connection would succeed, so only the host's memory of its first attempt can keep
  // the listener quiet.
  test::DebugPortRedirect::target = listener_.port();
  SetDebugAddress(u"127.0.0.1");
  Host()->TraceString(String(u"second"));
  EXPECT_FALSE(listener_.ConnectionPending());
  EXPECT_EQ(DebuggerOutput(), "first\nsecond\n");
}

INSTANTIATE_TEST_SUITE_P(Settings, TraceWithoutConnection,
                         ::testing::Values(NoConnection{"NoDebugIp", nullptr, true},
                                           NoConnection{"AllOnesAddress", u"255.255.255.255", true},
                                           NoConnection{"NotAnAddress", u"debug-host", true},
                                           NoConnection{"NoListener", u"127.0.0.1", false}),
                         [](const ::testing::TestParamInfo<NoConnection>& info) {
                           // This becomes part of the test's name, so it may hold only letters,
                           // digits and underscores.
                           return info.param.name;
                         });

// The host is for one thread at a time, but a trace goes on the wire whole
// whichever threads trace at once.
TEST_F(Trace, TracesFromManyThreadsArriveWhole) {
  SetDebugAddress(u"127.0.0.1");
  // Creates the host and opens the connection before any thread starts; the threads then use
  // `host_` directly and never enter the lazy creation in Host().
  Host()->TraceText("opening");
  constexpr int kThreads = 8;
  constexpr int kTracesEach = 40;
  // The thread's digit, the index and a filler letter identify each text: thread 2, index 5 gives
  // "2:5" and 22000 times 'c'. All stay below the length at which a message is cut, and together
  // they come to about 7.5 million bytes.
  auto textOf = [](int thread, int index) {
    return std::to_string(thread) + ":" + std::to_string(index) +
           std::string(20000 + 1000 * thread, static_cast<char>('a' + thread));
  };
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t, &textOf] {
      for (int i = 0; i < kTracesEach; ++i) host_->TraceText(textOf(t, i).c_str());
    });
  }
  // The senders fill the buffers and wait part way through their messages.
  std::this_thread::sleep_for(300ms);
  // Reading must come before the joins, since senders blocked on full buffers finish only when
  // someone reads. The count is 1 + 8 * 40 = 321.
  std::vector<std::string> texts = ReceiveTracesOfAnyThread(1 + kThreads * kTracesEach);
  for (std::thread& thread : threads) thread.join();

  ASSERT_EQ(texts.size(), size_t{1 + kThreads * kTracesEach});
  EXPECT_EQ(texts[0], "opening");
  // Each thread's traces come whole, in its order.
  std::vector<int> next(kThreads, 0);
  for (size_t k = 1; k < texts.size(); ++k) {
    // One digit names the thread, which holds for up to ten threads.
    const int t = texts[k][0] - '0';
    ASSERT_TRUE(t >= 0 && t < kThreads) << texts[k].substr(0, 20);
    // Comparing inside EXPECT_TRUE keeps a failure from printing texts of over 20000 characters.
    EXPECT_TRUE(texts[k] == textOf(t, next[t]++)) << texts[k].substr(0, 20);
  }
}

TEST_F(Trace, AHostThatNeverTracedDoesNotConnect) {
  SetDebugAddress(u"127.0.0.1");
  Host();
  ReleaseHost();
  EXPECT_FALSE(listener_.ConnectionPending());
  EXPECT_EQ(DebuggerOutput(), "");
}

TEST_F(Trace, TheHostsEndClosesTheConnectionAndTheNextHostOpensItsOwn) {
  SetDebugAddress(u"127.0.0.1");

  Host()->TraceText("first host");
  EXPECT_EQ(ReceiveTraces(1), (std::vector<std::string>{"first host"}));
  strings_.clear();
  ReleaseHost();
  EXPECT_TRUE(test::PeerEnded(accepted_));
  test::Server().Close(accepted_);
  // Makes the next ReceiveTraces accept the second host's connection, and keeps TearDown from
  // closing the old handle again.
  accepted_ = -1;

  Host()->TraceText("second host");
  EXPECT_EQ(ReceiveTraces(1), (std::vector<std::string>{"second host"}));
}

}  // namespace
}  // namespace kivo
