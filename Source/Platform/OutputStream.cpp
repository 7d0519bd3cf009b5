// OutputStream: an environment-named log file, else stderr.
#include "Platform/OutputStream.h"

#include <cstdio>
#include <cstdlib>

namespace kivo::platform {

void WriteToLogOrStderr(const char* logVariable, std::string_view bytes) {
  const char* logPath = std::getenv(logVariable);
  if (logPath != nullptr && *logPath != '\0') {
    if (FILE* log = std::fopen(logPath, "a")) {
      std::fwrite(bytes.data(), 1, bytes.size(), log);
      std::fclose(log);
      return;
    }
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

}  // namespace kivo::platform
