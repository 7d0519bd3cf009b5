// StandardOutput: fwrite, fflush, ferror and fclose of stdout.
#include "Tooling/StandardOutput.h"

#include <cstdio>

#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

int firstWriteError = 0;  // system error of the first failed WriteStandardOutput

}  // namespace

void WriteStandardOutput(std::string_view text) {
  if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() && firstWriteError == 0) {
    firstWriteError = LastSystemError();
  }
}

bool FinishStandardOutput(std::string* reason) {
  ClearSystemError();
  // An earlier failed write leaves the error flag set and the error as it was;
  // the flush of what is still buffered then usually fails again, with why.
  const bool flushed = std::fflush(stdout) == 0;
  const int flushError = LastSystemError();
  const bool clean = std::ferror(stdout) == 0;
  const bool closed = std::fclose(stdout) == 0;
  const int closeError = LastSystemError();
  if (flushed && clean && closed) return true;
  const int code = flushError != 0        ? flushError
                   : firstWriteError != 0 ? firstWriteError
                   : closeError != 0      ? closeError
                                          : LastStreamWriteError();
  *reason = code != 0 ? SystemErrorText(code) : "a write failed";
  return false;
}

}  // namespace kivo::platform
