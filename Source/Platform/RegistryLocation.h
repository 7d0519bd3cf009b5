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

// Removes the registry a location named, which nothing works on any longer:
// where the system keeps the registry, the key of its own that holds its
// roots (an empty location, the system's own roots, is left alone). Where
// the registry is a file, nothing: the file is its owner's to remove.
void RemoveSeparateRegistry(const std::string& location);

}  // namespace kivo::platform
