// RegistrySandbox: export, a temporary folder, import.
#include "RegistrySandbox.h"

#include "Platform/Environment.h"
#include "Platform/Files.h"
#include "Platform/RegistryLocation.h"
#include "RegistryFile.h"
#include "Tooling/RegFile.h"
#include "Tooling/TemporaryFolder.h"

namespace kivo::tool {

bool RegistrySandbox::Enter(std::string* reason) {
  original_ = RegistryFile();
  std::string text;
  platform::RegFileError error;
  // A registry file not made yet holds nothing to copy.
  if (RegistryExists() && !platform::ExportRegFile(u"", &text, &error)) {
    *reason = "cannot read " + RegistryInMessages() + ": " + error.message;
    return false;
  }
  folder_ = platform::CreateTemporaryFolder("kivo-dry-run-", reason);
  if (folder_.empty()) {
    *reason += " (for the copy of the registry)";
    return false;
  }
  copy_ = platform::JoinPath(folder_, "registry.db");
  if (!platform::SetEnvironmentVariable("KIVO_REGISTRY", copy_)) {
    *reason = "cannot point KIVO_REGISTRY at the copy of the registry";
    return false;
  }
  if (!text.empty() && !platform::ImportRegFile(text, &error)) {
    *reason = "cannot copy the registry: " + error.message;
    return false;
  }
  return true;
}

RegistrySandbox::~RegistrySandbox() {
  // Back to the real file by its full name: the same file the library
  // found before, whether or not $KIVO_REGISTRY named it. Where the system
  // keeps the registry, an empty name is its own roots, as before.
  (void)platform::SetEnvironmentVariable("KIVO_REGISTRY", original_);
  // The copy goes with its folder where it is a file; where the system
  // keeps it, it is a key of its own.
  if (!copy_.empty()) platform::RemoveSeparateRegistry(copy_);
  if (!folder_.empty()) platform::RemoveFolderTree(folder_);
}

}  // namespace kivo::tool
