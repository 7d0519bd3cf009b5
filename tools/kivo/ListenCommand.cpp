// kivo listen: a network debug listener that prints one line per trace it receives.
#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Arguments.h"
#include "Command.h"
#include "Messages.h"
#include "Platform/Clock.h"
#include "Tooling/TcpServer.h"
#include "diag/DebugMessage.h"

namespace kivo::tool {
namespace {

using platform::TcpServer;

// With this many peers, a new one takes the place of the one idle longest.
constexpr size_t kMaxConnections = 256;
// Idle times are counted in 32-bit milliseconds.
constexpr uint32_t kMaxIdleSeconds = 86400;

struct Options {
  std::string bind = "127.0.0.1";
  uint16_t port = kDebugPort;
  unsigned long count = 0;  // 0: until stopped
  // A peer that sends no complete message for this long is closed; 0: never.
  uint32_t idleSeconds = 30;
};

struct Connection {
  TcpServer::Handle socket;
  std::string peer;
  std::vector<uint8_t> pending;  // received, not yet decoded
  uint32_t lastMessage = 0;      // ticks when it connected or last sent a whole message
};

uint32_t Now() { return platform::Seam<platform::Clock>::Get().Ticks(); }

template <class Number>
bool ParseNumber(const char* text, Number* value) {
  const char* end = text + std::strlen(text);
  auto [stop, error] = std::from_chars(text, end, *value);
  return error == std::errc{} && stop == end && stop != text;
}

// Dotted IPv4 text as the listener binds it: four decimal parts of at most
// 255, no leading zeros. Checked with the other options, so a bad address
// is a usage error rather than a failure to listen.
bool IsDottedAddress(std::string_view text) {
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return false;
      text.remove_prefix(1);
    }
    unsigned value = 0;
    auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const size_t digits = static_cast<size_t>(stop - text.data());
    if (error != std::errc{} || digits == 0 || digits > 3 || value > 255) return false;
    if (digits > 1 && text.front() == '0') return false;
    text.remove_prefix(digits);
  }
  return text.empty();
}

// The option's number when it is given; false after reporting a bad one.
template <class Number>
bool NumberOption(const Arguments& arguments, std::string_view name, Number* value) {
  const std::optional<std::string> text = arguments.Value(name);
  if (!text || ParseNumber(text->c_str(), value)) return true;
  ReportUsageError("listen", "bad value '" + *text + "' for " + std::string(name));
  return false;
}

// Options from the arguments; false after reporting a bad one.
bool ParseOptions(std::span<char*> args, Options* options) {
  Arguments arguments;
  if (!arguments.Parse("listen", args,
                       {{"--port", true}, {"--bind", true}, {"--count", true}, {"--idle", true}})) {
    return false;
  }
  if (!arguments.operands().empty()) {
    ReportUsageError("listen", "unexpected argument '" + arguments.operands()[0] + "'");
    return false;
  }
  options->bind = arguments.Value("--bind").value_or(options->bind);
  if (!IsDottedAddress(options->bind)) {
    ReportUsageError("listen", "bad address '" + options->bind + "' for --bind");
    return false;
  }
  if (!NumberOption(arguments, "--idle", &options->idleSeconds)) return false;
  if (options->idleSeconds > kMaxIdleSeconds) {
    ReportUsageError("listen", "--idle is at most " + std::to_string(kMaxIdleSeconds));
    return false;
  }
  return NumberOption(arguments, "--port", &options->port) &&
         NumberOption(arguments, "--count", &options->count);
}

// The text as one printable line: its bytes are ISO-8859-1, written as
// UTF-8; control characters are escaped so a peer cannot break the line or
// drive the terminal.
std::string PrintableText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (unsigned char byte : text) {
    if (byte == '\\') {
      line += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02X", byte);
      line += escape;
    } else if (byte < 0x80) {
      line += static_cast<char>(byte);
    } else {
      line += static_cast<char>(0xC0 | (byte >> 6));
      line += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return line;
}

void PrintTrace(const Connection& connection, const DecodedTrace& trace) {
  platform::SystemTime now{};
  platform::Seam<platform::Clock>::Get().LocalTime(&now);
  std::string thread = std::to_string(trace.thread);
  if (trace.sender != trace.thread) thread = std::to_string(trace.sender) + "/" + thread;
  std::printf("%02u:%02u:%02u.%03u %s ticks=%u thread=%s %s\n", now.hour, now.minute, now.second,
              now.milliseconds, connection.peer.c_str(), trace.ticks, thread.c_str(),
              PrintableText(trace.text).c_str());
  std::fflush(stdout);
}

class Listener {
 public:
  Listener(TcpServer& server, const Options& options) : server_(server), options_(options) {}

  int Run() {
    std::string error;
    listener_ = server_.Listen(options_.bind.c_str(), options_.port, &error);
    if (listener_ < 0) {
      std::fprintf(stderr, "kivo listen: %s\n", error.c_str());
      return 1;
    }
    server_.CatchStopSignals();
    std::fprintf(stderr, "kivo listen: listening on %s:%u\n", options_.bind.c_str(),
                 server_.LocalPort(listener_));
    std::fflush(stderr);
    int exitCode = Serve();
    for (Connection& connection : connections_) server_.Close(connection.socket);
    server_.Close(listener_);
    return exitCode;
  }

 private:
  int Serve() {
    std::vector<TcpServer::Readiness> sockets;
    while (!Done()) {
      sockets.clear();
      for (const Connection& connection : connections_) sockets.push_back({connection.socket});
      sockets.push_back({listener_});
      switch (server_.Wait(sockets, WaitLimit())) {
        case TcpServer::WaitResult::kStopped:
          return 0;
        case TcpServer::WaitResult::kFailed:
          std::fprintf(stderr, "kivo listen: waiting for connections failed\n");
          return 1;
        case TcpServer::WaitResult::kTimedOut:
        case TcpServer::WaitResult::kReady:
          break;
      }
      // Oldest connections first; those that end are dropped after the walk.
      std::vector<bool> ended(connections_.size(), false);
      for (size_t i = 0; i < connections_.size() && !Done(); ++i) {
        ended[i] = (sockets[i].ready && !ReadFrom(connections_[i])) || IdleTooLong(connections_[i]);
      }
      for (size_t i = connections_.size(); i-- > 0;) {
        if (ended[i]) Drop(i);
      }
      if (sockets.back().ready) AcceptOne();
    }
    return 0;
  }

  [[nodiscard]] uint32_t IdleLimitMs() const { return options_.idleSeconds * 1000; }

  // Until the first peer reaches the idle limit; -1 (forever) without one.
  [[nodiscard]] int WaitLimit() const {
    if (options_.idleSeconds == 0 || connections_.empty()) return -1;
    const uint32_t now = Now();
    uint32_t soonest = IdleLimitMs();
    for (const Connection& connection : connections_) {
      const uint32_t idle = now - connection.lastMessage;
      soonest = std::min(soonest, idle >= IdleLimitMs() ? 0 : IdleLimitMs() - idle);
    }
    return static_cast<int>(soonest);
  }

  // A peer that holds a slot without sending whole messages.
  bool IdleTooLong(const Connection& connection) const {
    if (options_.idleSeconds == 0 || Now() - connection.lastMessage < IdleLimitMs()) return false;
    std::fprintf(stderr, "kivo listen: %s sent no message for %u s; closing it\n",
                 connection.peer.c_str(), options_.idleSeconds);
    return true;
  }

  [[nodiscard]] bool Done() const { return options_.count != 0 && printed_ >= options_.count; }

  void AcceptOne() {
    Connection connection;
    connection.socket = server_.Accept(listener_, &connection.peer);
    if (connection.socket < 0) return;
    connection.lastMessage = Now();
    std::fprintf(stderr, "kivo listen: %s connected\n", connection.peer.c_str());
    if (connections_.size() >= kMaxConnections) DropLongestIdle(connection.peer);
    connections_.push_back(std::move(connection));
  }

  // Makes room for `newcomer`, so that peers that send nothing cannot keep
  // out those that do.
  void DropLongestIdle(const std::string& newcomer) {
    const uint32_t now = Now();
    size_t longest = 0;
    for (size_t i = 1; i < connections_.size(); ++i) {
      if (now - connections_[i].lastMessage > now - connections_[longest].lastMessage) longest = i;
    }
    std::fprintf(stderr, "kivo listen: all %zu slots taken; closing %s, idle longest, for %s\n",
                 kMaxConnections, connections_[longest].peer.c_str(), newcomer.c_str());
    Drop(longest);
  }

  // Reads what arrived and prints each complete message; false when the
  // connection is over (closed by the peer, failed or sending nonsense).
  bool ReadFrom(Connection& connection) {
    uint8_t chunk[16384];
    ptrdiff_t count = server_.Receive(connection.socket, chunk);
    if (count <= 0) {
      if (!connection.pending.empty()) {
        std::fprintf(stderr, "kivo listen: %s closed inside a message\n", connection.peer.c_str());
      }
      return false;
    }
    connection.pending.insert(connection.pending.end(), chunk, chunk + count);
    size_t offset = 0;
    bool open = true;
    while (open && !Done()) {
      std::span<const uint8_t> rest(connection.pending.data() + offset,
                                    connection.pending.size() - offset);
      TraceDecoding decoding = DecodeTraceMessage(rest);
      if (decoding.status == TraceDecoding::kIncomplete) break;
      if (decoding.status == TraceDecoding::kMalformed) {
        std::fprintf(stderr, "kivo listen: %s sent a bad message (%s); closing it\n",
                     connection.peer.c_str(), decoding.problem);
        open = false;
        break;
      }
      PrintTrace(connection, decoding.trace);
      connection.lastMessage = Now();
      ++printed_;
      offset += decoding.length;
    }
    connection.pending.erase(connection.pending.begin(),
                             connection.pending.begin() + static_cast<ptrdiff_t>(offset));
    return open;
  }

  void Drop(size_t index) {
    std::fprintf(stderr, "kivo listen: %s disconnected\n", connections_[index].peer.c_str());
    server_.Close(connections_[index].socket);
    connections_.erase(connections_.begin() + static_cast<ptrdiff_t>(index));
  }

  TcpServer& server_;
  const Options& options_;
  TcpServer::Handle listener_ = -1;
  std::vector<Connection> connections_;
  unsigned long printed_ = 0;
};

int RunListen(std::span<char*> args) {
  Options options;
  if (!ParseOptions(args, &options)) return kExitUsage;
  return Listener(platform::Seam<TcpServer>::Get(), options).Run();
}

const CommandRegistration registration{{
    "listen",
    "print the trace messages sent to the network debug listener",
    "Usage: kivo listen [--port N] [--bind ADDR] [--count N] [--idle SECONDS]\n\n"
    "Listens for trace connections (default 127.0.0.1:25998) from any number of\n"
    "processes at once and prints one line per trace: the time received, the\n"
    "sender's address, its tick count, its thread identifier and the text.\n"
    "A connection that sends a message that does not decode is reported and\n"
    "closed, and so is one that sends no whole message for SECONDS (--idle,\n"
    "default 30; 0: never). With 256 connections open, a new one takes the\n"
    "place of the one idle longest. Stops on SIGINT or SIGTERM, or after N\n"
    "traces with --count N.\n"
    "Processes send their traces here when HKEY_CURRENT_USER\\Software\\Zentrova\n"
    "holds \"DebugIP\" with this listener's address.\n",
    RunListen,
}};

}  // namespace
}  // namespace kivo::tool
