// OutputStream: an environment-named log file, else stderr.
#include "Platform/OutputStream.h"

#include <cstdio>

namespace kivo::platform {

void WriteToLogOrStderr(const char* logVariable, std::string_view bytes) {
  if (!AppendToLogNamedBy(logVariable, bytes)) {
    std::fwrite(bytes.data(), 1, bytes.size(), stderr);
  }
}

}  // namespace kivo::platform
