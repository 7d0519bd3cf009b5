// RegistryCursor: where the last step of an enumeration stopped, so that the next one seeks.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "Platform/Posix/Registry/RegistryDatabase.h"

namespace kivo::platform {

// Enumerations ask for index 0, 1, 2, ... (each often twice: for the size,
// then for the data). Counting up to the index each time is quadratic;
// from the row found last, the same index or the next is one index seek.
// That holds while the data is as it was at that step.
class RegistryCursor {
 public:
  enum class Seek { kNone, kSame, kNext };
  // How the step at `index` of the key with `id` may go from here.
  [[nodiscard]] Seek From(int64_t id, uint32_t index) const;
  // Whether a seek read at `now` saw what the remembered step saw.
  [[nodiscard]] bool Holds(const RegistryDatabase::Moment& now) const { return now == moment_; }
  // Binds the remembered row's place in the order as parameter `index`.
  void BindPlace(RegistryStatement& statement, int index) const;
  // The row just found at `index` of `id`, at `now`: its place in the order
  // is the blob (keys) or the integer (values) in column `column`.
  void Remember(int64_t id, uint32_t index, const RegistryDatabase::Moment& now,
                RegistryStatement& row, int column, bool blobPlace);
  void Forget() { valid_ = false; }
  // Whether it remembers a step of the key with `id`.
  [[nodiscard]] bool Follows(int64_t id) const { return valid_ && id_ == id; }

 private:
  bool valid_ = false;
  int64_t id_ = 0;
  uint32_t index_ = 0;
  RegistryDatabase::Moment moment_;
  bool blobPlace_ = false;
  std::vector<uint8_t> blob_;
  int64_t integer_ = 0;
};

// A cursor for each of the keys enumerated last: walks that step through
// several keys in turn (a parent's subkeys, each entered between two steps)
// each keep their own.
class RegistryCursors {
 public:
  // The cursor of the key with `id`; else the one used longest ago, for it.
  [[nodiscard]] RegistryCursor& For(int64_t id);
  void Forget();

 private:
  static constexpr size_t kKept = 16;
  std::array<RegistryCursor, kKept> cursors_;
  std::array<uint64_t, kKept> lastUse_{};
  uint64_t uses_ = 0;
};

}  // namespace kivo::platform
