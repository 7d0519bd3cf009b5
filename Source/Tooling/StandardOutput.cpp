// StandardOutput: fwrite, fflush, ferror and fclose of stdout.
#include "Tooling/StandardOutput.h"

#include <cerrno>
#include <cstdio>

#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

int firstWriteError = 0;  // errno of the first failed WriteStandardOutput

}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && firstWriteError == 0) {
    firstWriteError = errno;
  }
}

bool FinishStandardOutput(std::string* reason) {
  errno = 0;
  // An earlier failed write leaves the error flag set and errno as it was;
  // the flush of what is still buffered then usually fails again, with why.
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = errno;
  const bool clean = std::ferror(stdout) == 0;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = errno;
  if (flushed && clean && closed) return true;
  const int code = flushError != 0        ? flushError
                   : firstWriteError != 0 ? firstWriteError
                                          : closeError;
  *reason = code != 0 ? SystemErrorText(code) : "a write failed";
  return false;
}

}  // namespace kivo::platform
