// RegistryKeyCache: a map from parent and folded path to key id, bounded in size.
#include "Platform/Posix/Registry/RegistryKeyCache.h"

#include <cstring>

namespace kivo::platform {
namespace {

// Enough for every key a registration pass opens; past it, start afresh.
constexpr size_t kMaxEntries = 8192;

}  // namespace

void RegistryKeyCache::Validate(uint64_t version) {
  if (hasVersion_ && version == version_) return;
  ids_.clear();
  version_ = version;
  hasVersion_ = true;
}

void RegistryKeyCache::Adopt(uint64_t version) {
  version_ = version;
  hasVersion_ = true;
}

bool RegistryKeyCache::Version(uint64_t* version) const {
  *version = version_;
  return hasVersion_;
}

const std::string& RegistryKeyCache::KeyOf(int64_t parent, std::span<const uint8_t> foldedPath) {
  scratch_.resize(sizeof parent + foldedPath.size());
  std::memcpy(scratch_.data(), &parent, sizeof parent);
  if (!foldedPath.empty()) {
    std::memcpy(scratch_.data() + sizeof parent, foldedPath.data(), foldedPath.size());
  }
  return scratch_;
}

int64_t RegistryKeyCache::Find(int64_t parent, std::span<const uint8_t> foldedPath) {
  if (!hasVersion_) return 0;
  auto found = ids_.find(KeyOf(parent, foldedPath));
  return found != ids_.end() ? found->second : 0;
}

void RegistryKeyCache::Remember(int64_t parent, std::span<const uint8_t> foldedPath, int64_t id) {
  if (!hasVersion_) return;
  if (ids_.size() >= kMaxEntries) ids_.clear();
  ids_.insert_or_assign(KeyOf(parent, foldedPath), id);
}

void RegistryKeyCache::Forget() {
  ids_.clear();
  hasVersion_ = false;
}

}  // namespace kivo::platform
