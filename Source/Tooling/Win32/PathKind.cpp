// PathKind: GetFileAttributesW and the file system's canonical name.
#include "Tooling/PathKind.h"

#include <windows.h>

#include <filesystem>
#include <system_error>

#include "Platform/TextConversion.h"

namespace kivo::platform {

// Sorts a UTF-8 path into one of four kinds with a single attribute query, and resolves a path to
// its full form with links followed.
PathKind KindOfPath(const std::string& path) {
  std::u16string wide = Utf8ToUtf16(path);
  DWORD attributes = GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide.c_str()));
  // Any failed query lands here, a refused access as well as an absent name.
  if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::kMissing;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return PathKind::kDirectory;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return PathKind::kOther;
  return PathKind::kRegularFile;
}

std::string CanonicalPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path canonical =
      std::filesystem::canonical(std::filesystem::u8path(path), error);
  // The path must exist to be resolved; otherwise the result is empty.
  if (error) return {};
  std::u8string text = canonical.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace kivo::platform
