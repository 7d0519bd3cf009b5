// HashTable: open addressing with linear probing over untyped slots.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstring>

#include "host/FastRemainder.h"
#include "kivo/Types.h"

namespace kivo {

// Hashes and compares keys for a HashTable. No destructor slot: the table
// frees it as plain memory.
struct IHasher {
  virtual uint32_t Hash(const void* key) = 0;
  // Nonzero when the stored entry (key first) has the key.
  virtual uint8_t Equals(const void* key, const void* entry) = 0;
};

// 16-byte GUID keys; the hash is the GUID's first 32-bit word.
struct GuidHasher final : IHasher {
  uint32_t Hash(const void* key) override {
    uint32_t firstWord;
    std::memcpy(&firstWord, key, sizeof firstWord);
    return firstWord;
  }
  uint8_t Equals(const void* key, const void* entry) override {
    return std::memcmp(key, entry, sizeof(GUID)) == 0 ? 1 : 0;
  }
  // A hasher on the C heap, as a table owns it; null when out of memory.
  [[nodiscard]] static GuidHasher* New();
};

// Each slot is a u32 state word (0 empty, 1 occupied, 2 removed) followed by
// the entry, key first. The state word is padded to kEntryOffset bytes so
// that an entry holding pointers is aligned. Every call takes the slot size,
// SlotSizeOf<Entry>().
struct HashTable {
  IHasher* hasher = nullptr;
  void* slots = nullptr;
  uint16_t count = 0;
  uint16_t capacity = 0;
  // RemainderMultiplier(capacity), kept with it: the probe's modulo.
  uint64_t capacityMultiplier = 0;

  static constexpr uint16_t kWalkStart = 0xFFFF;
  static constexpr uint16_t kEntryOffset = 8;

  template <class Entry>
  static constexpr uint16_t SlotSizeOf() {
    static_assert(alignof(Entry) <= kEntryOffset, "entries must stay aligned in every slot");
    return static_cast<uint16_t>(kEntryOffset + sizeof(Entry));
  }

  // A table header on the C heap, initialised; null when out of memory (the
  // hasher is then freed). Delete destroys it and frees the header.
  [[nodiscard]] static HashTable* New(uint16_t requested, IHasher* ownedHasher, uint16_t slotSize);
  static void Delete(HashTable* table);

  // Takes ownership of the hasher (allocated with the C heap); allocates
  // max(requested, 5) slots. A table whose slots could not be allocated has
  // capacity 0: Find and Next answer null and Insert grows it first.
  void Init(uint16_t requested, IHasher* ownedHasher, uint16_t slotSize);
  [[nodiscard]] void* Find(const void* key, uint16_t slotSize);
  // Find for a caller that knows the type of the table's hasher: the same
  // probe, with its hash and comparison inlined.
  template <class Hasher>
  [[nodiscard]] void* FindWith(const void* key, uint16_t slotSize) {
    const uint16_t index = ProbeWith(static_cast<Hasher&>(*hasher), key, slotSize, false);
    return index == kNotFound ? nullptr : SlotAt(slots, index, slotSize) + kEntryOffset;
  }
  // False when the table had to grow and could not.
  bool Insert(const void* entry, uint16_t slotSize);
  bool Remove(const void* key, uint16_t slotSize);
  // Next occupied entry after *cursor (start at kWalkStart), or null.
  [[nodiscard]] void* Next(uint16_t* cursor, uint16_t slotSize);
  // Frees the slots and the hasher; the caller frees the table itself.
  void Destroy();

 private:
  static constexpr uint32_t kEmpty = 0;
  static constexpr uint32_t kOccupied = 1;
  static constexpr uint32_t kRemoved = 2;
  static constexpr uint16_t kNotFound = 0xFFFF;

  void SetCapacity(uint16_t newCapacity) {
    capacity = newCapacity;
    capacityMultiplier = RemainderMultiplier(newCapacity);
  }
  static uint8_t* SlotAt(void* slots, uint16_t index, uint16_t slotSize) {
    return static_cast<uint8_t*>(slots) + static_cast<size_t>(index) * slotSize;
  }
  static uint32_t StateOf(const uint8_t* slot) {
    uint32_t state;
    std::memcpy(&state, slot, sizeof state);
    return state;
  }
  uint16_t Probe(const void* key, uint16_t slotSize, bool insertMode) {
    return ProbeWith(*hasher, key, slotSize, insertMode);
  }
  // Index of the slot for `key`: in find mode the occupied slot holding it;
  // in insert mode that slot or the first removed or empty one on the way.
  // kNotFound when the key is absent (find) or no slot is free (insert).
  template <class Hasher>
  uint16_t ProbeWith(Hasher& keyHasher, const void* key, uint16_t slotSize, bool insertMode) {
    if (capacity == 0) return kNotFound;
    assert(hasher != nullptr);
    const auto start =
        static_cast<uint16_t>(RemainderBy(keyHasher.Hash(key), capacity, capacityMultiplier));
    uint16_t i = start;
    do {
      uint8_t* slot = SlotAt(slots, i, slotSize);
      switch (StateOf(slot)) {
        case kOccupied:
          if (keyHasher.Equals(key, slot + kEntryOffset) != 0) return i;
          break;
        case kRemoved:
          if (insertMode) return i;
          break;
        case kEmpty:
        default:
          return insertMode ? i : kNotFound;
      }
      i = static_cast<uint16_t>(i + 1 == capacity ? 0 : i + 1);
    } while (i != start);
    return kNotFound;
  }
  bool Store(const void* entry, uint16_t slotSize);
  bool Grow(uint16_t slotSize);
};

// A typed view of a table whose entries are Entry (key first): fixes the
// slot size. It does not own the table.
template <class Entry>
class TypedHashTable {
 public:
  static constexpr uint16_t kSlotSize = HashTable::SlotSizeOf<Entry>();

  explicit TypedHashTable(HashTable* table) : table_(table) {}

  // A new table of max(requested, 5) slots with its own hasher (see
  // HashTable::New); null when out of memory.
  template <class Hasher>
  [[nodiscard]] static HashTable* New(uint16_t requested) {
    Hasher* hasher = Hasher::New();
    if (hasher == nullptr) return nullptr;
    return HashTable::New(requested, hasher, kSlotSize);
  }

  template <class Key>
  [[nodiscard]] Entry* Find(const Key& key) {
    return static_cast<Entry*>(table_->Find(&key, kSlotSize));
  }
  // Find through the table's hasher, which must be a Hasher.
  template <class Hasher, class Key>
  [[nodiscard]] Entry* FindWith(const Key& key) {
    return static_cast<Entry*>(table_->FindWith<Hasher>(&key, kSlotSize));
  }
  bool Insert(const Entry& entry) { return table_->Insert(&entry, kSlotSize); }
  template <class Key>
  bool Remove(const Key& key) {
    return table_->Remove(&key, kSlotSize);
  }
  [[nodiscard]] Entry* Next(uint16_t* cursor) {
    return static_cast<Entry*>(table_->Next(cursor, kSlotSize));
  }

 private:
  HashTable* table_;
};

}  // namespace kivo
