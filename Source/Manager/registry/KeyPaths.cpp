// KeyPaths: walking a path one component at a time, closing what is left behind.
#include "registry/KeyPaths.h"

#include <iterator>
#include <string_view>

#include "registry/RegistryLayout.h"

namespace kivo {
namespace {

using platform::kNoKey;
using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

// The components as one subkey name ("a\\b\\c"), which the registry walks in
// one go with the same outcome. False when they do not fit, or when one is
// empty or ends in a backslash (whose levels only a walk step by step
// reads the same way).
bool JoinComponents(const RegistryPath& keys, char16_t* joined, size_t capacity) {
  size_t length = 0;
  for (const char16_t* component : keys) {
    std::u16string_view name(component);
    if (name.empty() || name.back() == u'\\') return false;
    if (length != 0) joined[length++] = u'\\';
    if (length + name.size() >= capacity) return false;
    name.copy(joined + length, name.size());
    length += name.size();
  }
  joined[length] = 0;
  return true;
}

// Each step opens the next component from the key of the step before and
// closes that key; the root is the caller's and stays open.
template <class Step>
RegistryKey WalkPath(RegistryKey root, const RegistryPath& keys, const Step& step) {
  Registry& registry = Seam<Registry>::Get();
  char16_t joined[1024];
  if (JoinComponents(keys, joined, std::size(joined))) {
    RegistryKey key = kNoKey;
    return step(registry, root, joined, &key) == kRegSuccess ? key : kNoKey;
  }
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
