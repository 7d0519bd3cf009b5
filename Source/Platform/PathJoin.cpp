// PathJoin: a path below a folder, with the system's separator throughout.
#include "Platform/Files.h"

namespace kivo::platform {

std::string JoinPath(const std::string& folder, const std::string& relative) {
  // The separators are ASCII, so a UTF-8 byte of another character is never one.
  const char separator = static_cast<char>(kPathSeparator);
  std::string joined = folder;
  if (joined.empty() || !IsPathSeparator(static_cast<unsigned char>(joined.back()))) {
    joined += separator;
  }
  for (const char c : relative) {
    joined += IsPathSeparator(static_cast<unsigned char>(c)) ? separator : c;
  }
  return joined;
}

}  // namespace kivo::platform
