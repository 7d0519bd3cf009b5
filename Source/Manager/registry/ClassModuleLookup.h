// ClassModuleLookup: from a class to its module, and from a module to its library's path.
#pragma once

#include "kivo/Types.h"
#include "registry/RegistryText.h"

namespace kivo {

// The host's FindClassModule (slot 40): the module that serves the class,
// or 0x80040154 when the class is not registered.
HRESULT LookUpClassModule(const GUID& clsid, GUID* moduleId);

// The default value of the module's entry: S_OK with `path` set, or
// 0x80040154 when the module is not registered (`path` then unchanged).
HRESULT ReadModulePath(const GUID& moduleId, RegistryText* path);

}  // namespace kivo
