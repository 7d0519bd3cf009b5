// RegFileImport: a file's changes made in one transaction.
#include <string>

#include "Tooling/RegFile.h"

namespace kivo::platform {
namespace {

// Makes the changes in turn. A section's key is opened once for all of
// its values, which share its path: the path is walked once per section.
class Applier {
 public:
  explicit Applier(Registry& registry) : registry_(registry) {}
  // Closes the last section's key, also when a change failed and the loop stopped early.
  ~Applier() { Close(); }
  // A copy would hold the same open key and close it a second time.
  Applier(const Applier&) = delete;
  Applier& operator=(const Applier&) = delete;

  RegistryStatus Apply(const RegFileChange& change) {
    using Kind = RegFileChange::Kind;
    if (change.kind == Kind::kDeleteKey) {
      // The open key may be the one deleted here or lie below it, so none is held across the
      // delete.
      Close();
      RegistryStatus status = registry_.DeleteKey(change.root, change.subkey->c_str());
      // A key that is already gone counts as deleted, so importing the same file twice succeeds.
      return status == kRegNotFound ? kRegSuccess : status;
    }
    if (!IsOpen(change)) {
      // CreateKey is used for set-value changes too, so a key is made if it is missing; deleting a
      // value only opens the key, and so never creates one.
      Close();
      RegistryStatus status =
          change.kind == Kind::kDeleteValue
              ? registry_.OpenKey(change.root, change.subkey->c_str(), 0, &key_)
              : registry_.CreateKey(change.root, change.subkey->c_str(), 0, &key_);
      // No key, no value to delete.
      if (status != kRegSuccess) {
        return change.kind == Kind::kDeleteValue && status == kRegNotFound ? kRegSuccess : status;
      }
      root_ = change.root;
      subkey_ = change.subkey.get();
    }
    if (change.kind == Kind::kSetValue) {
      return registry_.SetValue(key_, change.name.c_str(), change.type, change.data.data(),
                                static_cast<uint32_t>(change.data.size()));
    }
    if (change.kind == Kind::kDeleteValue) {
      RegistryStatus status = registry_.DeleteValue(key_, change.name.c_str());
      return status == kRegNotFound ? kRegSuccess : status;
    }
    // A create-key change is complete once its key is open.
    return kRegSuccess;
  }

 private:
  bool IsOpen(const RegFileChange& change) const {
    // Compares the path's address, not its text. The reader gives all changes of one section the
    // same string object, so a second section with an equal path just opens its key again.
    return key_ != kNoKey && change.root == root_ && change.subkey.get() == subkey_;
  }
  void Close() {
    if (key_ != kNoKey) registry_.CloseKey(key_);
    key_ = kNoKey;
    subkey_ = nullptr;
  }

  Registry& registry_;
  RegistryKey key_ = kNoKey;
  RegistryKey root_ = kNoKey;
  // Not owned: the list of changes keeps the string alive while the Applier runs.
  const std::u16string* subkey_ = nullptr;  // the open key's path
};

// Statuses that say the change itself is wrong, rather than the registry.
bool IsTheChangesFault(RegistryStatus status) {
  return status == kRegInvalidParameter || status == kRegBadPathName;
}

}  // namespace

bool ApplyRegFileChanges(const std::vector<RegFileChange>& changes, RegFileError* error) {
  Registry& registry = Seam<Registry>::Get();
  const RegFileChange* failed = nullptr;
  RegistryStatus status = registry.Atomically([&] {
    // Local to the callback, so its key is closed before Atomically goes on to end the
    // transaction.
    Applier applier(registry);
    for (const RegFileChange& change : changes) {
      RegistryStatus applied = applier.Apply(change);
      if (applied != kRegSuccess) {
        failed = &change;
        return applied;
      }
    }
    return kRegSuccess;
  });
  if (status == kRegSuccess) return true;
  // A change can also fail because of the registry itself, so having a failed change is not enough
  // to blame its line; with no failed change the error came from the transaction.
  if (failed != nullptr && IsTheChangesFault(status)) {
    error->line = failed->line;
    error->message = "the registry refused the change: a name or value it cannot hold";
    return false;
  }
  error->line = 0;
  error->inRegistry = true;
  error->message = RegistryFailure(status);
  return false;
}

bool ImportRegFile(std::string_view text, RegFileError* error) {
  std::vector<RegFileChange> changes;
  return ParseRegFile(text, &changes, error) && ApplyRegFileChanges(changes, error);
}

}  // namespace kivo::platform
