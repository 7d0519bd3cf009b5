// ClassModuleLookup: from a module identifier to its library's path.
#pragma once

#include "kivo/Types.h"
#include "registry/RegistryText.h"

namespace kivo {

// The default value of the module's entry: S_OK with `path` set, or
// 0x80040154 when the module is not registered (`path` then unchanged).
// (The class-to-module lookup is the host's FindClassModule, slot 40.)
HRESULT ReadModulePath(const GUID& moduleId, RegistryText* path);

}  // namespace kivo
