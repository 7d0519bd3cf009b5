// KeyDeletion: depth-first removal through the enumeration of subkeys.
#include "registry/KeyDeletion.h"

#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

}  // namespace

void DeleteSubkeys(RegistryKey key) {
  Registry& registry = Seam<Registry>::Get();
  uint32_t remaining = 0;
  if (registry.QueryInfoKey(key, &remaining, nullptr) != kRegSuccess) remaining = 0;
  // From the highest index down, so the indexes still to come stay valid.
  while (remaining > 0) {
    --remaining;
    char16_t name[kKeyNameCapacity];
    uint32_t length = kKeyNameCapacity;
    if (registry.EnumKey(key, remaining, name, &length) != kRegSuccess) break;
    RegistryKey subkey = platform::kNoKey;
    if (registry.OpenKey(key, name, kDeleteAccess, &subkey) == kRegSuccess) DeleteSubkeys(subkey);
    registry.DeleteKey(key, name);
  }
  registry.CloseKey(key);
}

void DeleteKeyTree(RegistryKey root, const RegistryPath& keys) {
  RegistryKey key = OpenKeyPath(root, keys, kDeleteAccess);
  if (key == platform::kNoKey) return;
  DeleteSubkeys(key);
  // The key itself goes from its parent; the last component may hold
  // several levels, which DeleteKey follows.
  if (keys.size() == 1) {
    Seam<Registry>::Get().DeleteKey(root, keys.Last());
    return;
  }
  ScopedKey parent(OpenKeyPath(root, keys.WithoutLast(), kDeleteAccess));
  if (parent) Seam<Registry>::Get().DeleteKey(parent.get(), keys.Last());
}

}  // namespace kivo
