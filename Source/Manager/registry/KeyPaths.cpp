// KeyPaths: walking a path one component at a time, closing what is left behind.
#include "registry/KeyPaths.h"

#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::kNoKey;
using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

// Each step opens the next component from the key of the step before and
// closes that key; the root is the caller's and stays open.
template <class Step>
RegistryKey WalkPath(RegistryKey root, const RegistryPath& keys, const Step& step) {
  Registry& registry = Seam<Registry>::Get();
  RegistryKey current = root;
  for (const char16_t* component : keys) {
    RegistryKey next = kNoKey;
    bool opened = step(registry, current, component, &next) == kRegSuccess;
    if (current != root) registry.CloseKey(current);
    if (!opened) return kNoKey;
    current = next;
  }
  return current;
}

}  // namespace

RegistryKey CreateKeyPath(RegistryKey root, const RegistryPath& keys) {
  return WalkPath(
      root, keys,
      [](Registry& registry, RegistryKey parent, const char16_t* name, RegistryKey* next) {
        return registry.CreateKey(parent, name, KEY_WRITE, next);
      });
}

RegistryKey OpenKeyPath(RegistryKey root, const RegistryPath& keys, uint32_t access) {
  return WalkPath(
      root, keys,
      [access](Registry& registry, RegistryKey parent, const char16_t* name, RegistryKey* next) {
        return registry.OpenKey(parent, name, access, next);
      });
}

ScopedKey::~ScopedKey() {
  if (key_ != platform::kNoKey) Seam<Registry>::Get().CloseKey(key_);
}

}  // namespace kivo
