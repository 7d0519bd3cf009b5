// TemporaryFolder: mkdtemp and a recursive removal.
#include "Tooling/TemporaryFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include "Platform/Environment.h"

namespace kivo::platform {

std::string CreateTemporaryFolder(const std::string& prefix) {
  std::string pattern = EnvironmentVariable("TMPDIR").value_or("/tmp") + "/" + prefix + "XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

void RemoveFolderTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace kivo::platform
