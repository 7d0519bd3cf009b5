// TemporaryFolder: a new folder under the system's temporary folder, and a recursive removal.
#include "Tooling/TemporaryFolder.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "Platform/TextConversion.h"
#include "Tooling/SystemError.h"

namespace kivo::platform {
namespace {

// GetTempPathW: TMP, else TEMP, else the user's or the system's folder,
// with the separator it ends with taken off. Whether it is there is for
// CreateDirectoryW to tell, so a missing one is named like any other.
std::u16string SystemTemporaryFolder() {
  std::u16string folder(MAX_PATH + 1, u'\0');
  for (;;) {
    const DWORD length =
        GetTempPathW(static_cast<DWORD>(folder.size()), reinterpret_cast<wchar_t*>(folder.data()));
    if (length == 0) return {};
    if (length < folder.size()) {
      folder.resize(length);
      break;
    }
    folder.resize(length);
  }
  if (folder.size() > 1 && (folder.back() == u'\\' || folder.back() == u'/')) folder.pop_back();
  return folder;
}

}  // namespace

std::string CreateTemporaryFolder(const std::string& prefix, std::string* reason) {
  const std::u16string base = SystemTemporaryFolder();
  if (base.empty()) {
    *reason = "cannot find the temporary folder: " + SystemErrorText(LastSystemError());
    return {};
  }
  // CreateDirectoryW fails on a name that exists, so the folder is new and ours.
  int error = 0;
  for (unsigned attempt = 0; attempt < 100; ++attempt) {
    const std::u16string candidate =
        base + u'\\' +
        Utf8ToUtf16(prefix + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(GetTickCount64()) + "-" + std::to_string(attempt));
    if (CreateDirectoryW(reinterpret_cast<const wchar_t*>(candidate.c_str()), nullptr))
      return Utf16ToUtf8(candidate);
    error = LastSystemError();
    if (error != ERROR_ALREADY_EXISTS) break;
  }
  *reason =
      "cannot make a temporary folder in " + Utf16ToUtf8(base) + ": " + SystemErrorText(error);
  return {};
}

void RemoveFolderTree(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::u8path(path), ignored);
}

}  // namespace kivo::platform
