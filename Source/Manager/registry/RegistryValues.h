// RegistryValues: writing and reading one string or 32-bit value by its path.
#pragma once

#include <cstdint>

#include "kivo/Types.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryPath.h"
#include "registry/RegistryText.h"

namespace kivo {

// Each takes a path whose last component is the value name (at most 259
// characters; empty: the default value) and returns S_OK, or E_UNEXPECTED
// (0x8000FFFF) for any registry failure. No handle stays open.

// REG_SZ: the text with its terminator, creating the keys on the way.
HRESULT WriteStringValue(RegistryKey root, const RegistryPath& path, const char16_t* text);
// REG_DWORD: 4 little-endian bytes.
HRESULT WriteDwordValue(RegistryKey root, const RegistryPath& path, uint32_t value);
// Reads through 520 bytes, whatever the value's type: a longer value fails.
// The text ends at the first NUL or at the data's end. The destination
// changes only on success.
HRESULT ReadStringValue(RegistryKey root, const RegistryPath& path, RegistryText* destination);
// ReadStringValue on a key already open for reading.
HRESULT ReadKeyStringValue(RegistryKey key, const char16_t* name, RegistryText* destination);
// Reads up to 4 bytes of the value into the variable as they are stored,
// whatever the type; a longer value fails. Unchanged on failure.
HRESULT ReadDwordValue(RegistryKey root, const RegistryPath& path, uint32_t* destination);

}  // namespace kivo
