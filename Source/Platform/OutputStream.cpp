// OutputStream: an environment-named log file, else stderr.
#include "Platform/OutputStream.h"

#include <cstdio>

#include "Platform/Environment.h"

namespace kivo::platform {

void WriteToLogOrStderr(const char* logVariable, std::string_view bytes) {
  if (const char* logPath = FindEnvironmentVariable(logVariable)) {
    // Binary: the bytes as given, with no line ends rewritten on any system.
    if (FILE* log = std::fopen(logPath, "ab")) {
      std::fwrite(bytes.data(), 1, bytes.size(), log);
      std::fclose(log);
      return;
    }
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

}  // namespace kivo::platform
