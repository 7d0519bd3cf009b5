// Module test support: the test DLLs' paths and 16-bit paths for the platform layer.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Platform/TextConversion.h"

namespace kivo::test {

inline std::u16string U16(const std::filesystem::path& path) {
#ifdef _WIN32
  // The native name is 16-bit; string() would give the 8-bit code page's.
  return path.u16string();
#else
  return platform::Utf8ToUtf16(path.string());
#endif
}

// Writes `contents` to a new file at `path`, making its folders.
inline void WriteFile(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(contents.data(), std::streamsize(contents.size()));
}

// Copies a test DLL (a KIVO_TEST_... path) to `path`, making its folders.
inline void CopyDll(const char* dll, const std::filesystem::path& path) {
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::copy_file(dll, path, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace kivo::test
