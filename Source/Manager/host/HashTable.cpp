// HashTable's probe, growth and walk.
#include "host/HashTable.h"

#include <cassert>
#include <cstring>
#include <new>

#include "Platform/Heap.h"

namespace kivo {
namespace {

constexpr uint16_t kMinimumCapacity = 5;

void SetState(uint8_t* slot, uint32_t state) { std::memcpy(slot, &state, sizeof state); }

}  // namespace

GuidHasher* GuidHasher::New() {
  void* memory = platform::HeapAllocate(sizeof(GuidHasher));
  return memory != nullptr ? new (memory) GuidHasher : nullptr;
}

HashTable* HashTable::New(uint16_t requested, IHasher* ownedHasher, uint16_t slotSize) {
  void* memory = platform::HeapAllocate(sizeof(HashTable));
  if (memory == nullptr) {
    platform::HeapFree(ownedHasher);
    return nullptr;
  }
  auto* table = new (memory) HashTable;
  table->Init(requested, ownedHasher, slotSize);
  return table;
}

void HashTable::Delete(HashTable* table) {
  if (table == nullptr) return;
  table->Destroy();
  platform::HeapFree(table);
}

void HashTable::Init(uint16_t requested, IHasher* ownedHasher, uint16_t slotSize) {
  assert(slotSize > kEntryOffset && "a slot is a state word and an entry: SlotSizeOf");
  hasher = ownedHasher;
  count = 0;
  SetCapacity(0);
  uint16_t wanted = requested > kMinimumCapacity ? requested : kMinimumCapacity;
  slots = platform::HeapAllocateZeroed(wanted, slotSize);
  if (slots != nullptr) SetCapacity(wanted);
}

void* HashTable::Find(const void* key, uint16_t slotSize) {
  uint16_t index = Probe(key, slotSize, false);
  if (index == kNotFound) return nullptr;
  return SlotAt(slots, index, slotSize) + kEntryOffset;
}

bool HashTable::Insert(const void* entry, uint16_t slotSize) {
  if (capacity == 0 || capacity - count < capacity / 5) {
    if (!Grow(slotSize)) return false;
  }
  return Store(entry, slotSize);
}

// Puts the entry in its probe slot; the table has room.
bool HashTable::Store(const void* entry, uint16_t slotSize) {
  uint16_t index = Probe(entry, slotSize, true);
  if (index == kNotFound) return false;
  uint8_t* slot = SlotAt(slots, index, slotSize);
  std::memcpy(slot + kEntryOffset, entry, slotSize - kEntryOffset);
  if (StateOf(slot) != kOccupied) {
    SetState(slot, kOccupied);
    ++count;
  }
  return true;
}

// Moves every occupied entry, in slot order, into a block a third larger.
// False (table unchanged) when the block cannot be allocated or the table
// is already as large as 16 bits allow.
bool HashTable::Grow(uint16_t slotSize) {
  if (capacity == 0xFFFFu) return false;
  uint32_t newCapacity = capacity + capacity / 3u + 1u;
  // A table whose first block could not be allocated starts at the minimum,
  // so that it too always has a free slot.
  if (newCapacity < kMinimumCapacity) newCapacity = kMinimumCapacity;
  if (newCapacity > 0xFFFFu) newCapacity = 0xFFFFu;
  void* newSlots = platform::HeapAllocateZeroed(newCapacity, slotSize);
  if (newSlots == nullptr) return false;
  void* oldSlots = slots;
  uint16_t oldCapacity = capacity;
  slots = newSlots;
  SetCapacity(static_cast<uint16_t>(newCapacity));
  count = 0;
  for (uint16_t i = 0; i < oldCapacity; ++i) {
    uint8_t* slot = SlotAt(oldSlots, i, slotSize);
    if (StateOf(slot) == kOccupied) Store(slot + kEntryOffset, slotSize);
  }
  platform::HeapFree(oldSlots);
  return true;
}

bool HashTable::Remove(const void* key, uint16_t slotSize) {
  uint16_t index = Probe(key, slotSize, false);
  if (index == kNotFound) return false;
  SetState(SlotAt(slots, index, slotSize), kRemoved);
  --count;
  return true;
}

void* HashTable::Next(uint16_t* cursor, uint16_t slotSize) {
  for (uint16_t i = static_cast<uint16_t>(*cursor + 1); i < capacity; ++i) {
    uint8_t* slot = SlotAt(slots, i, slotSize);
    if (StateOf(slot) == kOccupied) {
      *cursor = i;
      return slot + kEntryOffset;
    }
  }
  *cursor = capacity;
  return nullptr;
}

void HashTable::Destroy() {
  platform::HeapFree(slots);
  slots = nullptr;
  count = 0;
  SetCapacity(0);
  platform::HeapFree(hasher);
  hasher = nullptr;
}

}  // namespace kivo
