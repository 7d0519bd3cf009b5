// ClassCache: typed access to the class cache's slots.
#include "host/ClassCache.h"

namespace kivo {

HashTable* NewClassCache() {
  GuidHasher* hasher = GuidHasher::New();
  if (hasher == nullptr) return nullptr;
  return HashTable::New(kClassCacheInitialSlots, hasher, kClassCacheSlotSize);
}

IModule* FindCachedModule(HashTable* cache, const GUID& clsid) {
  if (cache == nullptr) return nullptr;
  const auto* entry = static_cast<const ClassCacheEntry*>(cache->Find(&clsid, kClassCacheSlotSize));
  return entry != nullptr ? entry->module : nullptr;
}

void CacheModule(HashTable* cache, const GUID& clsid, IModule* module) {
  const ClassCacheEntry entry{clsid, module};
  (void)cache->Insert(&entry, kClassCacheSlotSize);
}

void ForgetModule(HashTable* cache, const IModule* module) {
  if (cache == nullptr) return;
  uint16_t cursor = HashTable::kWalkStart;
  // Removing the entry just returned only marks its slot: the walk goes on.
  while (auto* entry = static_cast<ClassCacheEntry*>(cache->Next(&cursor, kClassCacheSlotSize))) {
    if (entry->module == module) cache->Remove(&entry->clsid, kClassCacheSlotSize);
  }
}

}  // namespace kivo
