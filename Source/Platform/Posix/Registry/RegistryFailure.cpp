// RegistryFailure: a registry status in words, with the file it concerns.
#include <string>

#include "Platform/Posix/Registry/RegistryLocation.h"
#include "Platform/Registry.h"

namespace kivo::platform {
namespace {

std::string Cause(RegistryStatus status) {
  switch (status) {
    case kRegBadDatabase:
      return "not a registry file";
    case kRegCorrupt:
      return "the registry file is corrupt";
    case kRegReadOnly:
      return "the registry file is read-only";
    case kRegAccessDenied:
      return "permission denied";
    case kRegDiskFull:
      return "the disk is full";
    case kRegIsDirectory:
      return "a directory, not a registry file";
    case kRegPathNotFound:
      return "its folder cannot be created";
    case kRegBusy:
      return "another process holds the registry locked";
    case kRegOutOfMemory:
      return "out of memory";
    case kRegIoFailed:
      return "the registry file cannot be read or written";
    case kRegKeyDeleted:
      return "the key was deleted meanwhile";
    default:
      return "the registry failed (error " + std::to_string(status) + ")";
  }
}

}  // namespace

std::string RegistryFailure(RegistryStatus status) {
  std::string file;
  RegistryFilePath(&file);
  if (file.empty()) return "no registry file: neither $KIVO_REGISTRY nor $HOME is set";
  return file + ": " + Cause(status);
}

}  // namespace kivo::platform
