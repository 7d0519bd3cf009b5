// ScanFolders: the two folders a rescan walks, and the check that they are there.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivo::tool {

struct ScanFolders {
  std::optional<std::string> rootDir;  // "ROOTDIR"
  std::optional<std::string> topDir;   // "TopDir"

  // The folders that are set, ROOTDIR first.
  [[nodiscard]] std::vector<std::string> Set() const;
};

// The values as the registry holds them now.
[[nodiscard]] ScanFolders ReadScanFolders();

// A rescan empties every registration before it walks: with ROOTDIR unset,
// or either folder missing, it would drop them all. True when ROOTDIR is a
// folder and TopDir is one or unset; otherwise reports which is not, and
// is false.
[[nodiscard]] bool CheckScanFolders(std::string_view command, const ScanFolders& folders);

// The same check for a folder about to become ROOTDIR, which must also be
// UTF-8 text of at most 259 characters for the registry to hold it.
[[nodiscard]] bool CheckFolder(std::string_view command, std::string_view what,
                               const std::string& folder);

}  // namespace kivo::tool
