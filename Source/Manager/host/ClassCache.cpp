// ClassCache: typed access to the class cache's packed slots.
#include "host/ClassCache.h"

#include <cstring>

namespace kivo {
namespace {

ClassCacheEntry ReadEntry(const void* stored) {
  ClassCacheEntry entry;
  std::memcpy(&entry, stored, sizeof entry);
  return entry;
}

}  // namespace

HashTable* NewClassCache() {
  GuidHasher* hasher = GuidHasher::New();
  if (hasher == nullptr) return nullptr;
  return HashTable::New(kClassCacheInitialSlots, hasher, kClassCacheSlotSize);
}

IModule* FindCachedModule(HashTable* cache, const GUID& clsid) {
  if (cache == nullptr) return nullptr;
  const void* stored = cache->Find(&clsid, kClassCacheSlotSize);
  return stored != nullptr ? ReadEntry(stored).module : nullptr;
}

void CacheModule(HashTable* cache, const GUID& clsid, IModule* module) {
  const ClassCacheEntry entry{clsid, module};
  (void)cache->Insert(&entry, kClassCacheSlotSize);
}

void ForgetModule(HashTable* cache, const IModule* module) {
  if (cache == nullptr) return;
  uint16_t cursor = HashTable::kWalkStart;
  // Removing the entry just returned only marks its slot: the walk goes on.
  while (const void* stored = cache->Next(&cursor, kClassCacheSlotSize)) {
    ClassCacheEntry entry = ReadEntry(stored);
    if (entry.module == module) cache->Remove(&entry.clsid, kClassCacheSlotSize);
  }
}

}  // namespace kivo
