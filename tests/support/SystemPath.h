// SystemPath: a path in the form the system's loader names a library by,
// for expectations about what the library records.
#pragma once

#include <filesystem>

namespace kivo::test {

// `path` made full in the system's form, file or not: on POSIX made
// absolute against the working directory; on Windows GetFullPathNameW's
// (a drive, backslashes: Z:\... under Wine for a Unix path).
std::filesystem::path SystemPath(const std::filesystem::path& path);

// The name the loader gives the library at `library` once it is loaded:
// on Windows GetModuleFileNameW's, asked of the library loaded for the
// question (empty when it cannot be loaded); on POSIX SystemPath's, the
// name dlopen keeps.
std::filesystem::path LoaderName(const std::filesystem::path& library);

}  // namespace kivo::test
