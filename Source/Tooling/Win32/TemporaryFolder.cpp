// TemporaryFolder: a new folder under the system's temporary folder, and a recursive removal.
#include "Tooling/TemporaryFolder.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "Tooling/SystemError.h"

namespace kivo::platform {

std::string CreateTemporaryFolder(const std::string& prefix, std::string* reason) {
  std::error_code error;
  std::filesystem::path base = std::filesystem::temp_directory_path(error);
  if (error) {
    *reason = "cannot find the temporary folder: " + error.message();
    return {};
  }
  // CreateDirectoryW fails on a name that exists, so the folder is new and ours.
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path candidate =
        base / (prefix + std::to_string(GetCurrentProcessId()) + "-" +
                std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
    if (CreateDirectoryW(candidate.c_str(), nullptr)) return candidate.string();
    if (GetLastError() != ERROR_ALREADY_EXISTS) break;
  }
  *reason = "cannot make a temporary folder in " + base.string() + ": " +
            SystemErrorText(LastSystemError());
  return {};
}

void RemoveFolderTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(path, ignored);
}

}  // namespace kivo::platform
