// Module test support: the test DLLs' paths, 16-bit paths for the platform
// layer, and the names the registry records for them.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "Platform/TextConversion.h"
#include "SystemPath.h"

namespace kivo::test {

inline std::u16string U16(const std::filesystem::path& path) {
#ifdef _WIN32
  // The native name is 16-bit; string() would give the 8-bit code page's.
  return path.u16string();
#else
  return platform::Utf8ToUtf16(path.string());
#endif
}

// What a registration records as the file of the module at `path`: the
// loader's name of it, as the registry's text reads back.
inline std::string RecordedName(const std::filesystem::path& path) {
  return platform::Utf16ToUtf8(U16(LoaderName(path)));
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
