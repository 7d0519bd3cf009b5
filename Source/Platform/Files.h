// Files: read-only file mappings and directory listings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Platform/Seam.h"

namespace kivo::platform {

// Paths are 16-bit text, converted to UTF-8, with the system's separator
// (kPathSeparator) between a folder and a name in it.
class Files {
 public:
  // A whole regular file, opened and then mapped read-only.
  struct MappedFile {
    int handle = -1;             // -1 when not open
    const void* view = nullptr;  // null when not mapped
    uint64_t size = 0;
    int64_t modified = 0;  // last modification, nanoseconds since 1970
  };

  // One entry of a listing. Names are at most 255 UTF-8 bytes, so they fit.
  static constexpr size_t kMaxEntryName = 256;
  struct DirectoryEntry {
    char16_t name[kMaxEntryName];  // NUL-terminated
    // A real directory. A symbolic link is never one, whatever it points
    // at, so a walk that enters directories cannot loop through links.
    bool isDirectory;
  };

  // CreateFileForMappingW + GetFileSize: opens an existing regular file for
  // reading and records its size and modification time. False, with nothing open, for a missing
  // file, a directory, a device or a pipe (never blocks on one).
  virtual bool Open(const char16_t* path, MappedFile* file) = 0;
  // CreateFileMappingW + MapViewOfFile: a read-only view of the whole open
  // file. False for an empty file or when mapping fails.
  virtual bool Map(MappedFile* file) = 0;
  // UnmapViewOfFile + CloseHandle: releases whatever Open and Map set up.
  virtual void Close(MappedFile* file) = 0;

  // FindFirstFileW: starts listing `directory` ("." and ".." included).
  // Null when it cannot be listed.
  virtual void* OpenListing(const char16_t* directory) = 0;
  // FindNextFileW: the next entry, false when there are no more.
  virtual bool NextEntry(void* listing, DirectoryEntry* entry) = 0;
  // FindClose.
  virtual void CloseListing(void* listing) = 0;

 protected:
  ~Files() = default;
};

// `path` (UTF-8) taken from the working directory when it is relative; as
// given when it is absolute or the working directory cannot be read.
[[nodiscard]] std::string AbsolutePath(const std::string& path);

// What the system writes between a folder and a name in it: '/', or '\\'
// on Windows.
extern const char16_t kPathSeparator;
// Whether `unit` parts a path: '/', and on Windows '\\' too.
[[nodiscard]] bool IsPathSeparator(char16_t unit);

// `relative` (UTF-8) below `folder`, with kPathSeparator between them
// (unless `folder` already ends with a separator) and for every separator
// in `relative`.
[[nodiscard]] std::string JoinPath(const std::string& folder, const std::string& relative);

}  // namespace kivo::platform
