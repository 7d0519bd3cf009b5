// RegistrationEntry: the version-gated key of one class or module registration.
#pragma once

#include <cstdint>

#include "kivo/Types.h"

namespace kivo {

// An entry is the key `collection` (kClassesKey or kModulesKey) + "\" + the
// identifier's text below HKEY_LOCAL_MACHINE, holding the default value,
// "version" (REG_DWORD) and "name". While a scan collects its entries
// (registry/CollectedEntries.h), the three work on the collection.

// True when there is no readable "version", or `version` is at least the
// stored one (unsigned).
[[nodiscard]] bool AcceptEntryVersion(const char16_t* collection, const GUID& id, uint32_t version);
// Writes the default value first; 0x80040201 when that fails, and then
// nothing else is written. "version" and "name" follow, their results
// unexamined. E_OUTOFMEMORY when a scan's collection has no room for it.
HRESULT WriteEntry(const char16_t* collection, const GUID& id, const char16_t* defaultValue,
                   uint32_t version, const char16_t* name);
// Deletes the entry when its "version" equals `version`; 0x80040111 when
// there is no readable "version", S_OK otherwise (also when it differs).
HRESULT RemoveEntry(const char16_t* collection, const GUID& id, uint32_t version);

}  // namespace kivo
