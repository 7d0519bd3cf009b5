// SystemErrorNumbers: the system's numbers for the failures tests provoke,
// as the tooling's LastSystemError gives them and SystemErrorText names them.
#pragma once

#ifndef _WIN32
#include <cerrno>
#endif

namespace kivo::test {

#ifdef _WIN32
// winerror.h's values; <windows.h> stays out of sources that test the library.
inline constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
inline constexpr int kFolderNotFound = 3;  // ERROR_PATH_NOT_FOUND
inline constexpr int kAccessDenied = 5;    // ERROR_ACCESS_DENIED
inline constexpr int kDiskFull = 112;      // ERROR_DISK_FULL
#else
inline constexpr int kFileNotFound = ENOENT;
inline constexpr int kFolderNotFound = ENOENT;  // the same "no such file or directory"
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kDiskFull = ENOSPC;
#endif

}  // namespace kivo::test
