// OutputStream: an environment-named log file, else stderr.
#include "Platform/OutputStream.h"

namespace kivo::platform {

void WriteToLogOrStderr(const char* logVariable, std::string_view bytes) {
  if (FILE* log = OpenLogNamedBy(logVariable)) {
    std::fwrite(bytes.data(), 1, bytes.size(), log);
    std::fclose(log);
    return;
  }
  std::fwrite(bytes.data(), 1, bytes.size(), stderr);
}

}  // namespace kivo::platform
