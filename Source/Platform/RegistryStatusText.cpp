// RegistryStatusText: what a registry status means, in words.
#include <string>

#include "Platform/Registry.h"

namespace kivo::platform {

// Turns a status into a lower-case phrase without a closing period, so that it can follow a name
// and a colon.
std::string RegistryStatusText(RegistryStatus status) {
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
    // Statuses without a phrase above keep their number, so the cause can still be traced:
    // kRegNotFound reads "the registry failed (error 2)".
    default:
      return "the registry failed (error " + std::to_string(status) + ")";
  }
}

}  // namespace kivo::platform
