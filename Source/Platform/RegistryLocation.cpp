// RegistryLocation: the registry file's path from the environment.
#include "Platform/RegistryLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace kivo::platform {
namespace {

// Picks the registry file's path from environment variables, then the home folder, and can create
// the folders leading to it. This helper treats a variable set to nothing like an unset one, so an
// empty value falls through to the next choice.
const char* NonEmptyVariable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string HomeFolder() {
  if (const char* home = NonEmptyVariable("HOME")) return home;
  // getpwuid's entry lies in storage a later call may overwrite; returning a std::string copies
  // the folder out.
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

void RegistryFilePath(std::string* path) {
  if (const char* explicitFile = NonEmptyVariable("KIVO_REGISTRY")) {
    path->assign(explicitFile);
    return;
  }
  if (const char* dataHome = NonEmptyVariable("XDG_DATA_HOME"); dataHome && dataHome[0] == '/') {
    path->assign(dataHome).append("/kivo/registry.db");
    return;
  }
  path->assign(HomeFolder());
  if (!path->empty()) path->append("/.local/share/kivo/registry.db");
}

bool CreateParentFolders(const std::string& file) {
  // Walk each '/' after the first character; an existing folder is fine.
  for (size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    // The search starts at index 1, so an absolute path never gives an empty folder name here.
    // Parents come before children, since mkdir makes one level only.
    std::string folder = file.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace kivo::platform
