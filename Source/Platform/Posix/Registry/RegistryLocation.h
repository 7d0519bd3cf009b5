// RegistryLocation: where the registry file lies, and the folders above it.
#pragma once

#include <string>

#include "Platform/RegistryLocation.h"

namespace kivo::platform {

// Creates the folders above `file` that are missing (mode 0700). False when
// one cannot be created.
bool CreateParentFolders(const std::string& file);

}  // namespace kivo::platform
