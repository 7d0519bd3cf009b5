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
// Its words name the file with an insert, "%1 is not a valid Win32 application".
inline constexpr int kNotAProgram = 193;  // ERROR_BAD_EXE_FORMAT
#else
inline constexpr int kFileNotFound = ENOENT;
inline constexpr int kFolderNotFound = ENOENT;  // the same "no such file or directory"
inline constexpr int kAccessDenied = EACCES;
inline constexpr int kDiskFull = ENOSPC;
inline constexpr int kNotAProgram = ENOEXEC;
#endif

}  // namespace kivo::test
