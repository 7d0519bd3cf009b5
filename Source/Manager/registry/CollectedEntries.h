// CollectedEntries: the registrations of a scan, gathered while module code runs, written at once.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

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
  void Record(const char16_t* collection, const GUID& id, const char16_t* defaultValue,
              uint32_t version, const char16_t* name);
  void Remove(const char16_t* collection, const GUID& id);
  // Writes every entry (WriteEntry), in the order first recorded; the
  // caller holds the transaction.
  void WriteAll() const;

 private:
  struct Entry {
    const char16_t* collection;  // kClassesKey or kModulesKey
    GUID id;
    std::u16string defaultValue;
    uint32_t version;
    std::u16string name;
    bool removed;
  };
  using Key = std::pair<const char16_t*, std::array<uint8_t, sizeof(GUID)>>;
  [[nodiscard]] static Key KeyOf(const char16_t* collection, const GUID& id);
  [[nodiscard]] const Entry* Find(const char16_t* collection, const GUID& id) const;

  std::vector<Entry> entries_;
  std::map<Key, size_t> index_;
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
