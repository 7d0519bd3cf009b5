// WholeFile: reading a file at once, and writing one so that readers see the old or the new.
#pragma once

#include <string>
#include <string_view>

namespace kivo::platform {

// The whole content of `path` (UTF-8; "-" is standard input) read to its
// end, so a pipe or a device works as a file does. False, with the path
// and the system's reason in `reason`, when it cannot be read.
[[nodiscard]] bool ReadWholeFile(const std::string& path, std::string* bytes, std::string* reason);

// Writes `bytes` as the whole content of `path` (UTF-8). A regular file (or
// a new path) is replaced through a temporary file created exclusively in
// the same folder, written, synced and renamed over it, so no half-written
// file is ever seen and a name planted by someone else is never followed;
// the replaced file keeps its permissions. A symbolic link is followed to
// its target, which is replaced in its own folder; the link stays. A
// device, FIFO or other file that is not regular is written in place.
// False, with the path and the system's reason in `reason`, on any failure;
// a failed replacement leaves the old file and no temporary behind.
[[nodiscard]] bool WriteWholeFile(const std::string& path, std::string_view bytes,
                                  std::string* reason);

}  // namespace kivo::platform
