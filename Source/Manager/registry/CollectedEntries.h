// CollectedEntries: the registrations of a scan, gathered while module code runs, written at once.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "common/HeapAllocator.h"
#include "kivo/Types.h"

namespace kivo {

// Stands for the class and module subtrees emptied at its start. While a
// ScopedCollection holds one, AcceptEntryVersion, WriteEntry and
// RemoveEntry (registry/RegistrationEntry.h) work on it instead of the
// registry, so no module code runs inside a registry transaction.
class CollectedEntries {
 public:
  // The stored version of the entry, or null when there is none.
  [[nodiscard]] const uint32_t* Version(const char16_t* collection, const GUID& id) const;
  // Replaces the entry of the same identifier in place, else adds it last.
  // False when there is no memory for it: the collection is as it was, and
  // no longer complete.
  [[nodiscard]] bool Record(const char16_t* collection, const GUID& id,
                            const char16_t* defaultValue, uint32_t version, const char16_t* name);
  void Remove(const char16_t* collection, const GUID& id);
  // False once an entry could not be recorded: what was collected is not
  // what the modules registered, and must not replace the registrations.
  [[nodiscard]] bool Complete() const { return complete_; }
  // Writes every entry (WriteEntry), in the order first recorded; the
  // caller holds the transaction. Allocates nothing.
  void WriteAll() const;

 private:
  struct Entry {
    const char16_t* collection;  // kClassesKey or kModulesKey
    GUID id;
    HeapU16String defaultValue;
    uint32_t version;
    HeapU16String name;
    bool removed;
  };
  using Key = std::pair<const char16_t*, std::array<uint8_t, sizeof(GUID)>>;
  [[nodiscard]] static Key KeyOf(const char16_t* collection, const GUID& id);
  [[nodiscard]] const Entry* Find(const char16_t* collection, const GUID& id) const;

  HeapVector<Entry> entries_;
  std::map<Key, size_t, std::less<Key>, HeapAllocator<std::pair<const Key, size_t>>> index_;
  bool complete_ = true;
};

// Makes `entries` the collection the entry operations use until the scope
// ends; then the one before (a module may start a scan of its own) is back.
class ScopedCollection {
 public:
  explicit ScopedCollection(CollectedEntries& entries);
  ~ScopedCollection();
  ScopedCollection(const ScopedCollection&) = delete;
  ScopedCollection& operator=(const ScopedCollection&) = delete;

 private:
  CollectedEntries* previous_;
};

// The collection in force, or null.
[[nodiscard]] CollectedEntries* ActiveCollection();

}  // namespace kivo
