// RegistryFile: the location's path, looked at before the registry is opened.
#include "RegistryFile.h"

#include "Messages.h"
#include "Platform/Registry.h"
#include "Platform/RegistryLocation.h"
#include "Tooling/PathKind.h"

namespace kivo::tool {

// Finds which registry the tool works on, names it for messages, and checks that it can be read.
// The path comes from the platform layer and is asked for again on each call, so a change of
// $KIVO_REGISTRY between calls can change the answer. The checks look at the path on disk before
// the registry is opened, because opening it could create the file.
std::string RegistryFile() {
  std::string path;
  platform::RegistryFilePath(&path);
  return path;
}

std::string RegistryInMessages() {
  const std::string file = RegistryFile();
  return file.empty() && !platform::RegistryIsAFile() ? "the system registry"
                                                      : "the registry " + file;
}

bool RegistryExists() {
  // Where the system keeps the registry there is no path to look at, so the file test is skipped.
  return !platform::RegistryIsAFile() ||
         platform::KindOfPath(RegistryFile()) == platform::PathKind::kRegularFile;
}

bool RequireRegistryFile(std::string_view command) {
  if (platform::RegistryIsAFile()) {
    const std::string file = RegistryFile();
    if (file.empty()) {
      ReportFailure(command, "no registry file: set KIVO_REGISTRY or HOME");
      return false;
    }
    switch (platform::KindOfPath(file)) {
      case platform::PathKind::kRegularFile:
        break;
      case platform::PathKind::kMissing:
        ReportFailure(command, "no registry file at " + file +
                                   " (set KIVO_REGISTRY, or make one with kivo scan --root DIR)");
        return false;
      default:
        ReportFailure(command, "the registry " + file + " is not a regular file");
        return false;
    }
  }
  // A file that is no registry (or one that cannot be read) would
  // otherwise read as an empty one.
  uint32_t subkeys = 0;
  // This query makes the library open the registry, and its status is all that matters; the subkey
  // count is not used.
  const platform::RegistryStatus status = platform::Seam<platform::Registry>::Get().QueryInfoKey(
      platform::HKEY_LOCAL_MACHINE, &subkeys, nullptr);
  if (status == platform::kRegSuccess) return true;
  ReportFailure(command, platform::RegistryFailure(status));
  return false;
}

}  // namespace kivo::tool
