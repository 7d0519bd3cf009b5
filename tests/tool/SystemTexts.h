// SystemTexts: what the system names and says, as the tool's expectations need it.
#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include "ModuleTestSupport.h"
#include "Platform/DynamicLibrary.h"
#include "Tooling/SystemError.h"

namespace kivo::test {

// The variable naming the folder the tool makes its temporary files in.
#ifdef _WIN32
inline constexpr const char* kTemporaryFolderVariable = "TMP";  // GetTempPathW's first
#else
inline constexpr const char* kTemporaryFolderVariable = "TMPDIR";
#endif

// The system's error number for a path in a folder that does not exist.
#ifdef _WIN32
inline constexpr int kNoSuchFolderError = 3;  // ERROR_PATH_NOT_FOUND
#else
inline constexpr int kNoSuchFolderError = ENOENT;
#endif

// The loader's own words for why `library` does not load, as the tool
// reports them: this process tries it with the same loader.
inline std::string LoadFailureText(const std::filesystem::path& library) {
  platform::DynamicLibrary& loader = platform::Seam<platform::DynamicLibrary>::Get();
  void* handle = loader.Load(U16(library).c_str());
  if (handle != nullptr) {
    loader.Free(handle);
    return "(" + library.string() + " loads)";
  }
  return platform::LastLoadFailureText();
}

}  // namespace kivo::test
