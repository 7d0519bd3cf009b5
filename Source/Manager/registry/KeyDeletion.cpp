// KeyDeletion: depth-first removal through the enumeration of subkeys.
#include "registry/KeyDeletion.h"

#include <array>

#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

}  // namespace

// Depth-first without recursion, so that no tree, however deep, runs the
// stack out. A subkey goes with one DeleteKey when the registry takes its
// subkeys with it; only when that fails is it emptied first. Each level
// keeps the number of subkeys that would not go, which stay in front.
void DeleteSubkeys(RegistryKey key) {
  Registry& registry = Seam<Registry>::Get();
  struct Level {
    RegistryKey key;
    uint32_t kept;
    bool emptied;  // the subkey at `kept` has just been emptied
  };
  std::array<Level, platform::kMaxKeyDepth + 1> levels;
  size_t depth = 0;
  levels[depth++] = {key, 0, false};
  while (depth > 0) {
    Level& level = levels[depth - 1];
    char16_t name[kKeyNameCapacity];
    uint32_t length = kKeyNameCapacity;
    if (registry.EnumKey(level.key, level.kept, name, &length) != kRegSuccess) {
      registry.CloseKey(level.key);
      if (--depth > 0) levels[depth - 1].emptied = true;
      continue;
    }
    if (registry.DeleteKey(level.key, name) == kRegSuccess) {
      level.emptied = false;
      continue;
    }
    RegistryKey subkey = platform::kNoKey;
    if (level.emptied || depth == levels.size() ||
        registry.OpenKey(level.key, name, kDeleteAccess, &subkey) != kRegSuccess) {
      ++level.kept;
      level.emptied = false;
      continue;
    }
    levels[depth++] = {subkey, 0, false};
  }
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
