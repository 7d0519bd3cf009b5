// CollectedEntries: entries kept in the order first recorded, found through an index.
#include "registry/CollectedEntries.h"

#include <cassert>
#include <cstring>
#include <new>

#include "registry/RegistrationEntry.h"

namespace kivo {
namespace {

// Entries sit in a vector in recording order, and a map leads from collection and identifier to a
// position in it. Positions stay valid because removal only sets a flag. This pointer names the
// collection in force; scopes swap it and put it back.
CollectedEntries* gActiveCollection = nullptr;

}  // namespace

CollectedEntries::Key CollectedEntries::KeyOf(const char16_t* collection, const GUID& id) {
  // The collection is compared by address, not by its text, so callers must pass the same constant
  // each time.
  Key key{collection, {}};
  std::memcpy(key.second.data(), &id, sizeof id);
  return key;
}

const CollectedEntries::Entry* CollectedEntries::Find(const char16_t* collection,
                                                      const GUID& id) const {
  auto found = index_.find(KeyOf(collection, id));
  if (found == index_.end() || entries_[found->second].removed) return nullptr;
  return &entries_[found->second];
}

const uint32_t* CollectedEntries::Version(const char16_t* collection, const GUID& id) const {
  const Entry* entry = Find(collection, id);
  return entry != nullptr ? &entry->version : nullptr;
}

bool CollectedEntries::Record(const char16_t* collection, const GUID& id,
                              const char16_t* defaultValue, uint32_t version,
                              const char16_t* name) {
  try {
    // Copying the strings may throw, so it comes before any change to the members.
    Entry entry{collection, id, defaultValue, version, name, false};
    // Room first: once the index names the new entry, adding it must not fail.
    if (entries_.size() == entries_.capacity()) entries_.reserve(2 * entries_.size() + 1);
    // With three entries stored, a new key gets position 3, which push_back then fills.
    auto [found, added] = index_.try_emplace(KeyOf(collection, id), entries_.size());
    if (added) {
      entries_.push_back(std::move(entry));
    } else {
      // Also brings a removed entry back, at its old place in the order.
      entries_[found->second] = std::move(entry);
    }
    return true;
  } catch (const std::bad_alloc&) {
    complete_ = false;
    return false;
  }
}

void CollectedEntries::Remove(const char16_t* collection, const GUID& id) {
  auto found = index_.find(KeyOf(collection, id));
  // Erasing would shift the later entries away from their indexed positions.
  if (found != index_.end()) entries_[found->second].removed = true;
}

void CollectedEntries::WriteAll() const {
  // While this collection is active, WriteEntry would record into the vector being walked.
  assert(gActiveCollection != this && "written after the scan, not into itself");
  for (const Entry& entry : entries_) {
    if (entry.removed) continue;
    (void)WriteEntry(entry.collection, entry.id, entry.defaultValue.c_str(), entry.version,
                     entry.name.c_str());
  }
}

ScopedCollection::ScopedCollection(CollectedEntries& entries) : previous_(gActiveCollection) {
  gActiveCollection = &entries;
}

ScopedCollection::~ScopedCollection() { gActiveCollection = previous_; }

CollectedEntries* ActiveCollection() { return gActiveCollection; }

}  // namespace kivo
