// KeyDeletion: removing a key with everything below it, or only its subkeys.
#pragma once

#include "registry/KeyPaths.h"
#include "registry/RegistryPath.h"

namespace kivo {

// Deletes the key at the path with its values and subkeys; a missing key
// is left alone.
void DeleteKeyTree(RegistryKey root, const RegistryPath& keys);

// Deletes every subkey of `key` (an open key, which this closes), from the
// last one down; the key stays with its values. Deletes what it can.
void DeleteSubkeys(RegistryKey key);

}  // namespace kivo
