// RegistryCursor: the remembered step of an enumeration.
#include "Platform/Posix/Registry/RegistryCursor.h"

namespace kivo::platform {

// After index 4 is remembered for a key, 4 gives kSame, 5 gives kNext, and 3 or 6 gives kNone,
// which makes AtIndex look the row up by its index.
RegistryCursor::Seek RegistryCursor::From(int64_t id, uint32_t index) const {
  if (!valid_ || id != id_) return Seek::kNone;
  if (index == index_) return Seek::kSame;
  return index == index_ + 1 ? Seek::kNext : Seek::kNone;
}

void RegistryCursor::BindPlace(RegistryStatement& statement, int index) const {
  if (blobPlace_) {
    statement.Bind(index, blob_);
  } else {
    statement.Bind(index, integer_);
  }
}

void RegistryCursor::Remember(int64_t id, uint32_t index, const RegistryDatabase::Moment& now,
                              RegistryStatement& row, int column, bool blobPlace) {
  id_ = id;
  index_ = index;
  moment_ = now;
  blobPlace_ = blobPlace;
  if (blobPlace) {
    // The blob is SQLite's memory, gone once the statement steps or resets, so its bytes are
    // copied.
    std::span<const uint8_t> place = row.Blob(column);
    blob_.assign(place.begin(), place.end());
  } else {
    integer_ = row.Integer(column);
  }
  valid_ = true;
}

// The slot already following `id` wins, else the least recently used; ties keep the lower slot.
RegistryCursor& RegistryCursors::For(int64_t id) {
  size_t chosen = 0;
  for (size_t i = 0; i < kKept; ++i) {
    if (cursors_[i].Follows(id)) {
      chosen = i;
      break;
    }
    if (lastUse_[i] < lastUse_[chosen]) chosen = i;
  }
  // A slot taken from another key must not keep that key's place.
  if (!cursors_[chosen].Follows(id)) cursors_[chosen].Forget();
  lastUse_[chosen] = ++uses_;
  return cursors_[chosen];
}

void RegistryCursors::Forget() {
  for (RegistryCursor& cursor : cursors_) cursor.Forget();
}

}  // namespace kivo::platform
