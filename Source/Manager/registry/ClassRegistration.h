// ClassRegistration: class entries, naming the module that serves each class.
#pragma once

#include <cstdint>

#include "kivo/Types.h"
#include "registry/RegistrationPass.h"

namespace kivo {

// A class entry may be written unless a higher version is stored.
[[nodiscard]] bool AcceptClassVersion(const GUID& clsid, uint32_t version);
// The class's key with the module's braced text as default value, then
// "version" and "name". 0x80040201 when the default value cannot be written.
HRESULT WriteClassEntry(const GUID& moduleId, const GUID& clsid, uint32_t version,
                        const char16_t* name);
// Removes the class's key when `version` is the stored one; 0x80040111 when
// nothing is registered.
HRESULT RemoveClassEntry(const GUID& clsid, uint32_t version);

// The host's RegisterClass (slot 8): writes the entry for the pass's module
// or, in unregister mode, removes it.
HRESULT RegisterClassInPass(const RegistrationPass& pass, const GUID& clsid, uint32_t version,
                            const char16_t* name);

}  // namespace kivo
