// RegistryLocation: the registry file's path from the environment.
#include "Platform/Posix/Registry/RegistryLocation.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "Platform/Environment.h"

namespace kivo::platform {
namespace {

// Names the registry file from the environment and makes the folders above it. RegistryFilePath
// takes the first source that applies and falls back to this function, which asks the password
// database only when HOME gives nothing. An empty string from here passes through as an empty
// path.
std::string HomeFolder() {
  if (const char* home = FindEnvironmentVariable("HOME")) return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return {};
}

}  // namespace

void RegistryFilePath(std::string* path) {
  if (const char* explicitFile = FindEnvironmentVariable("KIVO_REGISTRY")) {
    path->assign(explicitFile);
    return;
  }
  if (const char* dataHome = FindEnvironmentVariable("XDG_DATA_HOME");
      dataHome && dataHome[0] == '/') {
    path->assign(dataHome).append("/kivo/registry.db");
    return;
  }
  path->assign(HomeFolder());
  // Without this check an unknown home would yield a path at the file system's root.
  if (!path->empty()) path->append("/.local/share/kivo/registry.db");
}

bool RegistryIsAFile() { return true; }

void RemoveSeparateRegistry(const std::string& /*location*/) {}

// For "/a/b/c.db" this makes "/a", then "/a/b"; the last component is left alone.
bool CreateParentFolders(const std::string& file) {
  // Walk each '/' after the first character; an existing folder is fine.
  for (size_t slash = file.find('/', 1); slash != std::string::npos;
       slash = file.find('/', slash + 1)) {
    std::string folder = file.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace kivo::platform
