// KeyDeletion: removing a key with everything below it, or only its subkeys.
#pragma once

#include "registry/KeyPaths.h"
#include "registry/RegistryPath.h"

namespace kivo {

// Deletes the key at the path with its values and subkeys; a missing key
// is left alone.
void DeleteKeyTree(RegistryKey root, const RegistryPath& keys);

// Deletes every subkey of `key` (an open key, which this closes) with
// everything below it; the key stays with its values. Deletes what it can,
// and goes no deeper than the registry's kMaxKeyDepth levels.
void DeleteSubkeys(RegistryKey key);

}  // namespace kivo
