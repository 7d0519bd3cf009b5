// ClassCache: the class cache through its typed view.
#include "host/ClassCache.h"

namespace kivo {
namespace {

using ClassCacheTable = TypedHashTable<ClassCacheEntry>;

}  // namespace

HashTable* NewClassCache() { return ClassCacheTable::New<GuidHasher>(kClassCacheInitialSlots); }

IModule* FindCachedModule(HashTable* cache, const GUID& clsid) {
  if (cache == nullptr) return nullptr;
  // The cache's hasher is the GuidHasher NewClassCache gave it.
  const ClassCacheEntry* entry = ClassCacheTable(cache).FindWith<GuidHasher>(clsid);
  return entry != nullptr ? entry->module : nullptr;
}

void CacheModule(HashTable* cache, const GUID& clsid, IModule* module) {
  (void)ClassCacheTable(cache).Insert(ClassCacheEntry{clsid, module});
}

void ForgetModule(HashTable* cache, const IModule* module) {
  if (cache == nullptr) return;
  ClassCacheTable table(cache);
  uint16_t cursor = HashTable::kWalkStart;
  // Removing the entry just returned only marks its slot: the walk goes on.
  while (ClassCacheEntry* entry = table.Next(&cursor)) {
    if (entry->module == module) table.Remove(entry->clsid);
  }
}

void ForgetClass(HashTable* cache, const GUID& clsid) {
  if (cache != nullptr) (void)ClassCacheTable(cache).Remove(clsid);
}

}  // namespace kivo
