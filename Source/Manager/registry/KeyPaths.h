// KeyPaths: opening and creating a key by its path below a root.
#pragma once

#include <cstdint>

#include "Platform/Registry.h"
#include "registry/RegistryPath.h"

namespace kivo {

using platform::RegistryKey;

// Creates each missing component with KEY_WRITE and opens the last one;
// kNoKey when a step fails. Keys opened along the way are closed; the root
// never is.
[[nodiscard]] RegistryKey CreateKeyPath(RegistryKey root, const RegistryPath& keys);
// The same with existing keys only, opened with `access`.
[[nodiscard]] RegistryKey OpenKeyPath(RegistryKey root, const RegistryPath& keys, uint32_t access);

// Closes the key it holds when the scope ends.
class ScopedKey {
 public:
  explicit ScopedKey(RegistryKey key) : key_(key) {}
  ~ScopedKey();
  ScopedKey(const ScopedKey&) = delete;
  ScopedKey& operator=(const ScopedKey&) = delete;

  [[nodiscard]] RegistryKey get() const { return key_; }
  [[nodiscard]] explicit operator bool() const { return key_ != platform::kNoKey; }
  // Gives up ownership (to DeleteSubkeys, say).
  [[nodiscard]] RegistryKey release() {
    RegistryKey key = key_;
    key_ = platform::kNoKey;
    return key;
  }

 private:
  RegistryKey key_;
};

}  // namespace kivo
