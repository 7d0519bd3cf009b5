// TemporaryFolder: a fresh private folder under $TMPDIR, removed with its contents.
#pragma once

#include <string>

namespace kivo::platform {

// Creates a new folder (mode 0700) named `prefix` plus a unique suffix under
// $TMPDIR, or /tmp. Returns its path; empty on failure, with `reason`
// naming the folder it was to be made in and the system's reason.
std::string CreateTemporaryFolder(const std::string& prefix, std::string* reason);
// Removes the folder and everything in it; symbolic links are removed, not
// followed.
void RemoveFolderTree(const std::string& path);

}  // namespace kivo::platform
