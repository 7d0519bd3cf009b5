// PathKind: what a path names, and its one canonical name, without opening it.
#pragma once

#include <string>

namespace kivo::platform {

enum class PathKind { kMissing, kRegularFile, kDirectory, kOther };

// What `path` (UTF-8) names, symbolic links followed. kMissing also when it
// cannot be looked at (a folder on the way that cannot be searched).
[[nodiscard]] PathKind KindOfPath(const std::string& path);

// The absolute path with every link, "." and ".." resolved; empty when the
// path does not exist.
[[nodiscard]] std::string CanonicalPath(const std::string& path);

}  // namespace kivo::platform
