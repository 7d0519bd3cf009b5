// HashTable's probe, growth and walk.
#include "host/HashTable.h"

namespace kivo {

uint32_t GuidHasher::Hash(const void*) { return 0; }
uint8_t GuidHasher::Equals(const void*, const void*) { return 0; }
void HashTable::Init(uint16_t, IHasher* ownedHasher, uint16_t) { hasher = ownedHasher; }
void* HashTable::Find(const void*, uint16_t) { return nullptr; }
bool HashTable::Insert(const void*, uint16_t) { return false; }
bool HashTable::Remove(const void*, uint16_t) { return false; }
void* HashTable::Next(uint16_t*, uint16_t) { return nullptr; }
void HashTable::Destroy() {}

}  // namespace kivo
