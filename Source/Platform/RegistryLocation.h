// RegistryLocation: what names the registry a process works on.
#pragma once

#include <string>

namespace kivo::platform {

// Into `path`, reusing its storage: asked before every operation. Where the
// registry is a file, its path: $KIVO_REGISTRY when set and not empty;
// otherwise $XDG_DATA_HOME/kivo/registry.db (an absolute $XDG_DATA_HOME
// only), else $HOME/.local/share/kivo/registry.db; empty when none can be
// named. Where the system keeps the registry, $KIVO_REGISTRY alone (empty:
// the system's own roots).
void RegistryFilePath(std::string* path);

// Whether the registry lies in a file, which RegistryFilePath names; false
// where the system keeps it.
bool RegistryIsAFile();

}  // namespace kivo::platform
