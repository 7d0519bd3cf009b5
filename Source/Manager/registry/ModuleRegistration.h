// ModuleRegistration: module entries, holding the path of each module's library.
#pragma once

#include <cstdint>

#include "kivo/Types.h"
#include "registry/RegistrationPass.h"

namespace kivo {

// A module entry may be written unless a higher version is stored.
[[nodiscard]] bool AcceptModuleVersion(const GUID& moduleId, uint32_t version);
// The module's key with the library's full path as default value, then
// "version" and "name". 0x80040201, with nothing written, when the loader
// cannot name the library's file or its path does not fit 260 characters,
// or when the default value cannot be written.
HRESULT WriteModuleEntry(void* library, const GUID& moduleId, uint32_t version,
                         const char16_t* name);
// Removes the module's key when `version` is the stored one; 0x80040111
// when nothing is registered.
HRESULT RemoveModuleEntry(const GUID& moduleId, uint32_t version);

// The host's RegisterModule (slot 7): names the pass's module and writes its
// entry or, in unregister mode, removes it.
HRESULT RegisterModuleInPass(RegistrationPass& pass, const GUID& moduleId, uint32_t version,
                             const char16_t* name);

}  // namespace kivo
