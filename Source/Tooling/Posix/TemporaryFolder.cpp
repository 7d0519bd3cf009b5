// TemporaryFolder: mkdtemp and a recursive removal.
#include "Tooling/TemporaryFolder.h"

#include <stdlib.h>

#include <cerrno>

#include <filesystem>
#include <system_error>

#include "Platform/Environment.h"
#include "Tooling/SystemError.h"

namespace kivo::platform {

// Makes a uniquely named folder under $TMPDIR, or /tmp without one, and removes whole trees.
// mkdtemp fills in the X's in place, so `pattern` ends up as the real path; a failure gives an
// empty string and a reason.
std::string CreateTemporaryFolder(const std::string& prefix, std::string* reason) {
  const std::string base = EnvironmentVariable("TMPDIR").value_or("/tmp");
  std::string pattern = base + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) {
    *reason = "cannot make a temporary folder in " + base + ": " + SystemErrorText(errno);
    return {};
  }
  return pattern;
}

void RemoveFolderTree(const std::string& path) {
  // With an error_code, remove_all does not throw filesystem_error when it fails.
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace kivo::platform
