// OutputStream: the log opened by the variable's bytes, which are the path.
#include "Platform/OutputStream.h"

#include "Platform/Environment.h"

namespace kivo::platform {

std::FILE* OpenLogNamedBy(const char* variable) {
  const char* path = FindEnvironmentVariable(variable);
  return path != nullptr ? std::fopen(path, "ab") : nullptr;
}

}  // namespace kivo::platform
