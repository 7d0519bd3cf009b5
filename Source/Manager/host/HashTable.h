// HashTable: open addressing with linear probing over untyped slots.
#pragma once

#include <cstdint>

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
  uint32_t Hash(const void* key) override;
  uint8_t Equals(const void* key, const void* entry) override;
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
  // False when the table had to grow and could not.
  bool Insert(const void* entry, uint16_t slotSize);
  bool Remove(const void* key, uint16_t slotSize);
  // Next occupied entry after *cursor (start at kWalkStart), or null.
  [[nodiscard]] void* Next(uint16_t* cursor, uint16_t slotSize);
  // Frees the slots and the hasher; the caller frees the table itself.
  void Destroy();

 private:
  uint16_t Probe(const void* key, uint16_t slotSize, bool insertMode);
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
