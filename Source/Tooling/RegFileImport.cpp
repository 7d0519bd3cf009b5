// RegFileImport: a file's changes made in one transaction.
#include <string>

#include "Tooling/RegFile.h"

namespace kivo::platform {
namespace {

RegistryStatus Apply(Registry& registry, const RegFileChange& change) {
  using Kind = RegFileChange::Kind;
  if (change.kind == Kind::kDeleteKey) {
    RegistryStatus status = registry.DeleteKey(change.root, change.subkey.c_str());
    return status == kRegNotFound ? kRegSuccess : status;
  }
  RegistryKey key = kNoKey;
  RegistryStatus status = change.kind == Kind::kDeleteValue
                              ? registry.OpenKey(change.root, change.subkey.c_str(), 0, &key)
                              : registry.CreateKey(change.root, change.subkey.c_str(), 0, &key);
  if (status != kRegSuccess)
    return change.kind == Kind::kDeleteValue && status == kRegNotFound ? kRegSuccess : status;
  if (change.kind == Kind::kSetValue) {
    status = registry.SetValue(key, change.name.c_str(), change.type, change.data.data(),
                               static_cast<uint32_t>(change.data.size()));
  } else if (change.kind == Kind::kDeleteValue) {
    status = registry.DeleteValue(key, change.name.c_str());
    if (status == kRegNotFound) status = kRegSuccess;
  }
  registry.CloseKey(key);
  return status;
}

}  // namespace

bool ApplyRegFileChanges(const std::vector<RegFileChange>& changes, RegFileError* error) {
  Registry& registry = Seam<Registry>::Get();
  const RegFileChange* failed = nullptr;
  RegistryStatus status = registry.Atomically([&] {
    for (const RegFileChange& change : changes) {
      RegistryStatus applied = Apply(registry, change);
      if (applied != kRegSuccess) {
        failed = &change;
        return applied;
      }
    }
    return kRegSuccess;
  });
  if (status == kRegSuccess) return true;
  error->line = failed != nullptr ? failed->line : 0;
  error->message =
      std::string("the registry refused the change (error ") + std::to_string(status) + ")";
  return false;
}

bool ImportRegFile(std::string_view text, RegFileError* error) {
  std::vector<RegFileChange> changes;
  return ParseRegFile(text, &changes, error) && ApplyRegFileChanges(changes, error);
}

}  // namespace kivo::platform
