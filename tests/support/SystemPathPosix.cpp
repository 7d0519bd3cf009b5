// SystemPathPosix: dlopen keeps the name it was given, made absolute.
#include <filesystem>

#include "SystemPath.h"

namespace kivo::test {

std::filesystem::path SystemPath(const std::filesystem::path& path) {
  return std::filesystem::absolute(path);
}

std::filesystem::path LoaderName(const std::filesystem::path& library) {
  return SystemPath(library);
}

}  // namespace kivo::test
