// RegistryLocation: where the registry file lies.
#pragma once

#include <string>

namespace kivo::platform {

// $KIVO_REGISTRY when set and not empty; otherwise
// $XDG_DATA_HOME/kivo/registry.db (an absolute $XDG_DATA_HOME only), else
// $HOME/.local/share/kivo/registry.db. Empty when none can be named. Into
// `path`, reusing its storage: asked before every operation.
void RegistryFilePath(std::string* path);

// Creates the folders above `file` that are missing (mode 0700). False when
// one cannot be created.
bool CreateParentFolders(const std::string& file);

}  // namespace kivo::platform
