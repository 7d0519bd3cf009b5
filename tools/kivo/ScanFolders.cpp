// ScanFolders: "ROOTDIR" and "TopDir" read through the tool's registry helpers.
#include "ScanFolders.h"

#include "Messages.h"
#include "Platform/TextConversion.h"
#include "Registrations.h"
#include "Tooling/PathKind.h"
#include "registry/RegistryLayout.h"

namespace kivo::tool {

std::vector<std::string> ScanFolders::Set() const {
  std::vector<std::string> folders;
  if (rootDir) folders.push_back(*rootDir);
  if (topDir) folders.push_back(*topDir);
  return folders;
}

ScanFolders ReadScanFolders() {
  // An empty value is no folder: the scan skips it.
  auto nonEmpty = [](std::optional<std::string> text) {
    return text && !text->empty() ? text : std::nullopt;
  };
  return {nonEmpty(ReadTextValue(platform::HKEY_LOCAL_MACHINE, kZentrovaKey, kRootDirValue)),
          nonEmpty(ReadTextValue(platform::HKEY_LOCAL_MACHINE, kAttachmentsKey, kTopDirValue))};
}

bool CheckFolder(std::string_view command, std::string_view what, const std::string& folder) {
  if (folder.empty()) {
    ReportFailure(command,
                  std::string(what) + " names no folder (an empty name); nothing was changed");
    return false;
  }
  // The registry holds the name as 16-bit text, which the scan reads
  // through kPathCapacity characters: other bytes would come back as
  // another name, a longer name not at all, and the scan would walk nothing.
  const std::u16string stored = platform::Utf8ToUtf16(folder);
  if (platform::Utf16ToUtf8(stored) != folder) {
    ReportFailure(command, std::string(what) + " " + folder +
                               " is not UTF-8 text, which the registry cannot hold; nothing was "
                               "changed");
    return false;
  }
  if (stored.size() >= kPathCapacity) {
    ReportFailure(command, std::string(what) + " " + folder + " is longer than " +
                               std::to_string(kPathCapacity - 1) +
                               " characters, more than the scan reads; nothing was changed");
    return false;
  }
  switch (platform::KindOfPath(folder)) {
    case platform::PathKind::kDirectory:
      return true;
    case platform::PathKind::kMissing:
      ReportFailure(command,
                    std::string(what) + " " + folder + " does not exist; nothing was changed");
      return false;
    default:
      ReportFailure(command,
                    std::string(what) + " " + folder + " is not a folder; nothing was changed");
      return false;
  }
}

bool CheckScanFolders(std::string_view command, const ScanFolders& folders) {
  if (!folders.rootDir) {
    ReportFailure(command,
                  "ROOTDIR (HKEY_LOCAL_MACHINE\\Software\\Zentrova) is not set; name the module "
                  "folder with --root DIR. Nothing was changed");
    return false;
  }
  return CheckFolder(command, "ROOTDIR", *folders.rootDir) &&
         (!folders.topDir || CheckFolder(command, "TopDir", *folders.topDir));
}

}  // namespace kivo::tool
