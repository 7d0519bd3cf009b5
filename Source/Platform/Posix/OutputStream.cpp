// OutputStream: the log opened by the variable's bytes, which are the path;
// "a" is O_APPEND, so each write lands at the end whoever else writes.
#include "Platform/OutputStream.h"

#include <cstdio>

#include "Platform/Environment.h"

namespace kivo::platform {

bool AppendToLogNamedBy(const char* variable, std::string_view bytes) {
  const char* path = FindEnvironmentVariable(variable);
  if (path == nullptr) return false;
  FILE* log = std::fopen(path, "ab");
  if (log == nullptr) return false;
  std::fwrite(bytes.data(), 1, bytes.size(), log);
  std::fclose(log);
  return true;
}

}  // namespace kivo::platform
