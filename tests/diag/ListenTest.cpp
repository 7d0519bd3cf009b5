// `kivo listen` against libKivo.so's traces, a peer sending garbage and one sending slowly.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BackgroundProgram.h"
#include "FileText.h"
#include "LoopbackClient.h"
#include "Platform/Process.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"

namespace {

using Peer = kivo::test::LoopbackClient;
using kivo::test::ReadWholeFile;

using namespace std::chrono_literals;

// Runs the listen command as a separate process and judges it by its exit code and by the files
// that catch its output and errors. Since the process works on its own time, tests poll those
// files with WaitFor instead of expecting a line at once. Peers either write hand-built messages
// over loopback or, in one test, are the library itself, pointed at the listener through the
// registry. Printed lines are parsed into traces and filtered by thread, which keeps senders
// apart. Tests read the port from the error output after WaitUntilListening has succeeded.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// Waits up to `limit` for `done` to hold.
template <class Condition>
bool WaitFor(Condition done, std::chrono::milliseconds limit = 5000ms) {
  // The condition is tried before the clock is looked at, so it runs at least once. The limit does
  // not interrupt a condition that itself takes long; the deadline is checked only between tries.
  for (auto end = std::chrono::steady_clock::now() + limit; !done();) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

// A trace message as a sender on another machine would write it.
std::string Message(const std::string& text, uint32_t thread) {
  // High byte first, as the format demands, whatever the byte order of the machine running the
  // test.
  auto number16 = [](uint16_t value) { return std::string{char(value >> 8), char(value)}; };
  auto number32 = [&](uint32_t value) { return number16(value >> 16) + number16(value & 0xFFFF); };
  // A record is a tag byte, a 16-bit length and the value, so a value may hold at most 65,535
  // bytes.
  auto record = [&](uint8_t tag, const std::string& value) {
    return std::string(1, char(tag)) + number16(uint16_t(value.size())) + value;
  };
  // Values with zero bytes are built with an explicit length, as a plain literal would end at the
  // first zero. The 21 takes in the banner's terminating zero after its 20 characters.
  std::string body =
      record(1, std::string("\x80\0\0\0\x01", 5)) + record(2, std::string(1, '\0')) +
      record(6, number32(1234)) + record(3, number32(thread)) + record(4, number32(thread)) +
      record(0x80, std::string("Zentrova WinCE Debug", 21)) + record(5, text) + record(0, "");
  // Braces give two characters, 1 and 0; parentheses would give a single zero character. The 6
  // adds the header itself to the total: "from afar" makes 72 + 6 = 78.
  return std::string{1, 0} + number32(uint32_t(body.size() + 6)) + body;
}

// `kivo listen` running with its output in files of the test's folder.
class Listener {
 public:
  // The program starts as soon as program_ is constructed, so both paths must be ready by then.
  Listener(const kivo::test::TempDirectory& folder, std::vector<std::string> args)
      : out_(folder / "listen.out"),
        err_(folder / "listen.err"),
        program_(KIVO_TOOL_PATH, WithCommand(std::move(args)), out_, err_) {}

  // Waits for the listening socket; false when there is none (the port is
  // taken, say).
  bool WaitUntilListening() {
    // Also ends on "cannot listen", so that a taken port is reported at once and not after the
    // full five seconds. The line below then tells the two outcomes apart.
    bool reported = program_.started() && WaitFor([&] {
                      std::string errors = Errors();
                      return errors.find("listening on") != std::string::npos ||
                             errors.find("cannot listen") != std::string::npos;
                    });
    return reported && Errors().find("listening on") != std::string::npos;
  }
  // The port it listens on, from its "listening on ADDRESS:PORT" line.
  [[nodiscard]] uint16_t Port() const {
    std::smatch match;
    // The match refers into this string, so it needs a name and must live until match[1] is read.
    std::string errors = Errors();
    // Gives 0 while the line has not been written.
    if (!std::regex_search(errors, match, std::regex(R"(listening on [0-9.]+:(\d+))"))) return 0;
    return static_cast<uint16_t>(std::stoi(match[1]));
  }
  // The exit code, or -1 when it did not end normally within five seconds.
  int WaitForExit() {
    const int code = program_.WaitForExit(5000ms);
    // Folding high codes into -1 lets a test that expects a plain failure with "greater than 0"
    // reject an abnormal end too.
    return code > 127 ? -1 : code;
  }
#ifndef _WIN32
  void Signal(int number) { program_.Signal(number); }
#endif
  // Reads the file anew on each call, so the result is a snapshot that may grow while the program
  // runs.
  [[nodiscard]] std::string Output() const { return ReadWholeFile(out_); }
  [[nodiscard]] std::string Errors() const { return ReadWholeFile(err_); }

 private:
  // Static, because it runs while the members are still being initialized.
  static std::vector<std::string> WithCommand(std::vector<std::string> args) {
    args.insert(args.begin(), "listen");
    return args;
  }

  // Must stay above program_, whose construction uses both paths.
  std::filesystem::path out_;
  std::filesystem::path err_;
  kivo::test::BackgroundProgram program_;
};

void SetDebugAddress(const char16_t* address) {
  using namespace kivo::platform;
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = kNoKey;
  ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, u"Software\\Zentrova", 0x20006, &key),
            kRegSuccess);
  std::u16string text = address;
  EXPECT_EQ(registry.SetValue(key, u"DebugIP", REG_SZ, text.c_str(),
                              static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t))),
            kRegSuccess);
  registry.CloseKey(key);
}

class KivoListen : public ::testing::Test {
 protected:
  kivo::test::TempRegistry registry_;
  kivo::test::TempDirectory folder_;
  // Takes its path from folder_, so it has to be declared after it.
  kivo::test::ScopedEnvironment debugLog_{"KIVO_DEBUG_LOG", (folder_ / "debug.log").string()};
};

// One line of output: time, sender, ticks, thread, text.
struct PrintedTrace {
  // Kept as the printed digits, so comparisons cover exactly what the listener wrote.
  std::string ticks;
  std::string thread;
  std::string text;
  bool operator==(const PrintedTrace&) const = default;
};

std::vector<PrintedTrace> PrintedTraces(const std::string& output) {
  const std::regex line(R"(\d\d:\d\d:\d\d\.\d\d\d 127\.0\.0\.1:\d+ ticks=(\d+) thread=(\d+) (.*))");
  std::vector<PrintedTrace> traces;
  for (const std::string& text : Lines(output)) {
    std::smatch match;
    // A line of another shape fails the test but is left out of the result, so the remaining lines
    // can still be compared.
    EXPECT_TRUE(std::regex_match(text, match, line)) << text;
    if (!match.empty()) traces.push_back({match[1], match[2], match[3]});
  }
  return traces;
}

// The traces of one sending thread, in the order printed.
std::vector<std::string> TextsOf(const std::vector<PrintedTrace>& traces,
                                 const std::string& thread) {
  std::vector<std::string> texts;
  for (const PrintedTrace& trace : traces) {
    if (trace.thread == thread) texts.push_back(trace.text);
  }
  return texts;
}

TEST_F(KivoListen, ServesPeersAtOnceAndClosesThoseThatSendNonsense) {
  // Port 0 lets the system pick a free port. The count makes the program end by itself after three
  // good messages; the refused ones do not add to it.
  Listener listener(folder_, {"--port", "0", "--count", "3"});
  ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
  const uint16_t port = listener.Port();

  Peer garbage(port);
  ASSERT_TRUE(garbage.connected());
  // 'G' is not the kind byte 1, so the first byte is enough to refuse this peer.
  garbage.Send("GET / HTTP/1.0\r\n\r\n");
  EXPECT_TRUE(garbage.ClosedByListener());
  // A header claiming more than any message holds is refused at once.
  Peer oversized(port);
  oversized.Send(std::string("\x01\x00\x7F\xFF\xFF\xFF", 6));
  EXPECT_TRUE(oversized.ClosedByListener());

  // Half a message, finished only after another peer has been served.
  Peer slow(port);
  const std::string slowMessage = Message("from afar", 77);
  // 30 of 78 bytes, which ends inside a record; the listener has to keep them for this peer while
  // it serves others.
  slow.Send(slowMessage.substr(0, 30));
  Peer quick(port);
  // Two messages in one write must come out as two lines.
  quick.Send(Message("quick one", 88) + Message("quick two", 88));
  // Waiting for both lines before completing the slow message is what fixes the order expected
  // below.
  EXPECT_TRUE(WaitFor([&] { return Lines(listener.Output()).size() == 2; }));
  slow.Send(slowMessage.substr(30));

  ASSERT_EQ(listener.WaitForExit(), 0) << listener.Errors();
  std::vector<PrintedTrace> traces = PrintedTraces(listener.Output());
  EXPECT_EQ(traces, (std::vector<PrintedTrace>{{"1234", "88", "quick one"},
                                               {"1234", "88", "quick two"},
                                               {"1234", "77", "from afar"}}));
  EXPECT_NE(listener.Errors().find("bad message (unknown message kind)"), std::string::npos);
  EXPECT_NE(listener.Errors().find("bad message (message length out of range)"), std::string::npos);
}

TEST_F(KivoListen, PrintsTheTracesOfLibKivo) {
  SetDebugAddress(u"127.0.0.1");
  // The debug port is the machine's: another test run may hold it a moment.
  std::optional<Listener> listener;
  ASSERT_TRUE(WaitFor(
      [&] {
        // Each try starts a new process, as one that could not listen is of no further use;
        // emplace destroys the previous one first.
        listener.emplace(folder_, std::vector<std::string>{});
        return listener->WaitUntilListening();
      },
      20000ms))
      << listener->Errors();

  {
    IHost* host = nullptr;
    ASSERT_EQ(GetHost(&host), S_OK);
    host->TraceText("hello listener");
    IString* wide = nullptr;
    // The accented letter is expected back as UTF-8, while the symbol U+263A is expected as a
    // question mark.
    ASSERT_EQ(host->CreateWideString(u"caf\u00E9 \u263A", &wide), S_OK);
    host->TraceString(wide);
    wide->Release();
    // A raw line break would split one trace over two lines, and the escape sequence would act on
    // a terminal. Both control characters are expected as \x0A and \x1B in the output.
    host->TraceText("line\nbreak\x1B[2J");
    host->Release();
  }

  // Lines from other senders on the machine are left aside.
  const std::string thread =
      std::to_string(kivo::platform::Seam<kivo::platform::Process>::Get().ThreadId());
  const std::vector<std::string> expected = {"hello listener", "caf\xC3\xA9 ?",
                                             "line\\x0Abreak\\x1B[2J"};
  EXPECT_TRUE(
      WaitFor([&] { return TextsOf(PrintedTraces(listener->Output()), thread).size() >= 3; }));
#ifndef _WIN32
  // Started without a count, the listener runs until it is told to stop.
  listener->Signal(SIGTERM);
  EXPECT_EQ(listener->WaitForExit(), 0) << listener->Errors();
#endif
  EXPECT_EQ(TextsOf(PrintedTraces(listener->Output()), thread), expected) << listener->Output();
}

#ifndef _WIN32
TEST_F(KivoListen, EndsCleanlyOnSigintAndSigterm) {
  for (int signal : {SIGINT, SIGTERM}) {
    Listener listener(folder_, {"--port", "0"});
    ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
    // An open connection is held during the signal, so that a waiting peer is shown not to delay
    // the exit.
    Peer idle(listener.Port());
    EXPECT_TRUE(idle.connected());
    listener.Signal(signal);
    EXPECT_EQ(listener.WaitForExit(), 0) << "signal " << signal;
  }
}
#endif

// Peers that hold a slot without sending whole messages are closed; one
// that keeps sending stays.
TEST_F(KivoListen, ClosesAPeerThatSendsNoWholeMessageWithinTheIdleTime) {
  Listener listener(folder_, {"--port", "0", "--idle", "1"});
  ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
  const uint16_t port = listener.Port();
  Peer silent(port);
  Peer halfway(port);
  Peer chatty(port);
  ASSERT_TRUE(silent.connected() && halfway.connected() && chatty.connected());
  // 40 of 83 bytes: a partial message must not count as a sign of life.
  halfway.Send(Message("never finished", 5).substr(0, 40));
  // Six rounds of 300 ms last 1.8 s, beyond the idle time of 1 s, while each pause is well below
  // it. The peer can only stay if every whole message restarts its time.
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(chatty.Send(Message("still here " + std::to_string(i), 6)));
    std::this_thread::sleep_for(300ms);
  }
  EXPECT_TRUE(silent.ClosedByListener());
  EXPECT_TRUE(halfway.ClosedByListener());
  EXPECT_TRUE(WaitFor([&] { return Lines(listener.Output()).size() == 6; }))
      << "the chatty peer was closed: " << listener.Errors();
  EXPECT_EQ(TextsOf(PrintedTraces(listener.Output()), "6").back(), "still here 5");
  // Once it stops sending, it goes the same way.
  EXPECT_TRUE(chatty.ClosedByListener());
  EXPECT_NE(listener.Errors().find("sent no message for 1 s; closing it"), std::string::npos);
}

// 256 peers that send nothing do not keep out one that does: it takes the
// slot of the one idle longest.
TEST_F(KivoListen, WhenFullANewPeerTakesTheSlotOfTheOneIdleLongest) {
  Listener listener(folder_, {"--port", "0"});
  ASSERT_TRUE(listener.WaitUntilListening()) << listener.Errors();
  const uint16_t port = listener.Port();
  // Counts the accepted peers by the lines in the error output, as connecting succeeds on the
  // peer's side before the program has accepted it.
  auto connectedCount = [&] {
    std::string errors = listener.Errors();
    size_t count = 0;
    for (size_t at = errors.find(" connected\n"); at != std::string::npos;
         at = errors.find(" connected\n", at + 1)) {
      ++count;
    }
    return count;
  };
  // Holds the peers until the test ends, as the first is examined after the newcomer was served.
  std::vector<std::unique_ptr<Peer>> squatters;
  for (int i = 0; i < 256; ++i) {
    squatters.push_back(std::make_unique<Peer>(port));
    ASSERT_TRUE(squatters.back()->connected());
    // Accepted one by one, so the first is the one idle longest.
    if (i == 0) {
      ASSERT_TRUE(WaitFor([&] { return connectedCount() == 1; }));
    }
  }
  // The slots must really be full before the next peer arrives; otherwise it could get a free one
  // and nobody would be closed.
  ASSERT_TRUE(WaitFor([&] { return connectedCount() == 256; })) << listener.Errors();

  Peer honest(port);
  ASSERT_TRUE(honest.Send(Message("let me in", 9)));
  EXPECT_TRUE(WaitFor([&] { return Lines(listener.Output()).size() == 1; })) << listener.Errors();
  EXPECT_EQ(TextsOf(PrintedTraces(listener.Output()), "9"), std::vector<std::string>{"let me in"});
  // The first one connected has been idle longest and so gives up its slot.
  EXPECT_TRUE(squatters.front()->ClosedByListener());
  EXPECT_NE(listener.Errors().find("all 256 slots taken; closing"), std::string::npos);
}

TEST_F(KivoListen, RefusesBadArguments) {
  // Values just past a limit stand beside other mistakes: 65536 is one more than a 16-bit port can
  // hold, and 86401 is one second more than a day.
  for (std::vector<std::string> args :
       std::vector<std::vector<std::string>>{{"--port", "65536"},
                                             {"--port"},
                                             {"--count", "-1"},
                                             {"--bind", "localhost"},
                                             {"--idle", "-1"},
                                             {"--idle", "86401"},
                                             {"--verbose"}}) {
    Listener listener(folder_, args);
    // A program that accepted the arguments would still be running after five seconds and give -1,
    // which fails here as well.
    EXPECT_GT(listener.WaitForExit(), 0) << args[0];
    EXPECT_NE(listener.Errors(), "");
  }
}

}  // namespace
