// RegistryKeyCache: key ids already found by their path, for one version of the file's data.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <unordered_map>

namespace kivo::platform {

// Entries hold while the file's data version stays the one they were found
// at: any change to the file, by any connection, gives a new version.
// Changes of this connection's own open transaction are the owner's to
// report (Forget), since they do not change the version until committed.
class RegistryKeyCache {
 public:
  // Keeps the entries when `version` is theirs; otherwise drops them and
  // takes `version` for the entries to come.
  void Validate(uint64_t version);
  // Keeps the entries, which now belong to `version`.
  void Adopt(uint64_t version);
  // The version the entries belong to; false when there is none yet.
  [[nodiscard]] bool Version(uint64_t* version) const;
  // The id of the key at `foldedPath` below `parent`, or 0 when unknown.
  [[nodiscard]] int64_t Find(int64_t parent, std::span<const uint8_t> foldedPath);
  void Remember(int64_t parent, std::span<const uint8_t> foldedPath, int64_t id);
  // Drops every entry, and the version with them.
  void Forget();

 private:
  // The map's key for a path below a parent, built in `scratch_`.
  const std::string& KeyOf(int64_t parent, std::span<const uint8_t> foldedPath);

  std::unordered_map<std::string, int64_t> ids_;
  std::string scratch_;
  uint64_t version_ = 0;
  bool hasVersion_ = false;
};

}  // namespace kivo::platform
