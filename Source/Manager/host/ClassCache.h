// ClassCache: the host's map from CLSID to the module object that serves it.
#pragma once

#include <cstdint>

#include "host/HashTable.h"
#include "kivo/IModule.h"

namespace kivo {

// An entry of the class cache. It holds no reference: the module belongs to
// its ModuleRecord.
struct ClassCacheEntry {
  GUID clsid;
  IModule* module;
};
inline constexpr uint16_t kClassCacheInitialSlots = 13;

// A new empty cache, or null when out of memory.
[[nodiscard]] HashTable* NewClassCache();
// The module cached for clsid, or null. A null cache knows nothing.
[[nodiscard]] IModule* FindCachedModule(HashTable* cache, const GUID& clsid);
// Enters clsid; a cache that cannot grow simply does not learn it.
void CacheModule(HashTable* cache, const GUID& clsid, IModule* module);
// Removes every entry that maps to module.
void ForgetModule(HashTable* cache, const IModule* module);
// Removes the class's entry, if there is one.
void ForgetClass(HashTable* cache, const GUID& clsid);

}  // namespace kivo
