// PathKind: stat and realpath.
#include "Tooling/PathKind.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <memory>

namespace kivo::platform {

// Tells what a path names from one stat call, which follows links, so a dangling link is kMissing
// like any other failed look; canonical names come from realpath.
PathKind KindOfPath(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0) return PathKind::kMissing;
  if (S_ISREG(status.st_mode)) return PathKind::kRegularFile;
  if (S_ISDIR(status.st_mode)) return PathKind::kDirectory;
  return PathKind::kOther;
}

std::string CanonicalPath(const std::string& path) {
  // realpath allocates its result with malloc, so free must release it.
  const std::unique_ptr<char, decltype(&free)> resolved(realpath(path.c_str(), nullptr), &free);
  return resolved ? std::string(resolved.get()) : std::string();
}

}  // namespace kivo::platform
