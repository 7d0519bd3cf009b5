// RemovalOnSignal: handlers that unlink and rmdir, then raise the signal again.
#include "Tooling/RemovalOnSignal.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <iterator>

#include "Platform/Files.h"

namespace kivo::platform {
namespace {

constexpr int kEndingSignals[] = {SIGPIPE, SIGINT, SIGHUP, SIGTERM};

// What the handler removes: only read there, so it needs nothing that is
// unsafe in a signal handler.
struct Removal {
  const std::vector<std::string>* files;
  const std::string* folder;
};
Removal removal{};
std::atomic<bool> armed{false};
struct sigaction previous[std::size(kEndingSignals)];
bool installed[std::size(kEndingSignals)];

extern "C" void RemoveAndEnd(int signal) {
  // unlink and rmdir set errno; a handler leaves it as the interrupted
  // code had it, should that code run on.
  const int savedErrno = errno;
  if (armed.exchange(false)) {
    for (const std::string& file : *removal.files) (void)unlink(file.c_str());
    (void)rmdir(removal.folder->c_str());
  }
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(signal, &fallback, nullptr);
  raise(signal);
  errno = savedErrno;
}

}  // namespace

RemovalOnSignal::RemovalOnSignal(const std::string& folder, const std::vector<std::string>& names)
    : folder_(folder) {
  files_.reserve(names.size());
  for (const std::string& name : names) files_.push_back(JoinPath(folder, name));
  removal = {&files_, &folder_};
  armed = true;
  struct sigaction handler {};
  handler.sa_handler = RemoveAndEnd;
  sigemptyset(&handler.sa_mask);
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    installed[i] = false;
    if (sigaction(kEndingSignals[i], nullptr, &previous[i]) != 0 ||
        previous[i].sa_handler == SIG_IGN) {
      continue;
    }
    installed[i] = sigaction(kEndingSignals[i], &handler, nullptr) == 0;
  }
}

RemovalOnSignal::~RemovalOnSignal() {
  for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
    if (installed[i]) sigaction(kEndingSignals[i], &previous[i], nullptr);
  }
  armed = false;
}

}  // namespace kivo::platform
