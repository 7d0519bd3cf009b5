// RegFileWriter: a key's tree as .reg text, read in one consistent pass.
#include <string>
#include <vector>

#include "Platform/TextConversion.h"
#include "Tooling/RegFile.h"

namespace kivo::platform {
namespace {

class Writer {
 public:
  Writer(Registry& registry, std::string* out, bool keyOnly)
      : registry_(registry), out_(*out), keyOnly_(keyOnly) {}

  // The section of `subkey` below `root` (the root's own when empty), its
  // values, then every subkey's in turn, depth first. Without recursion,
  // and each key opened from its parent, so that the work is the text's.
  RegistryStatus Tree(RegistryKey root, const std::u16string& subkey) {
    RegistryKey key = root;
    if (!subkey.empty()) {
      RegistryStatus status = registry_.OpenKey(root, subkey.c_str(), 0, &key);
      if (status != kRegSuccess) return status;
    }
    std::u16string fullName(RootName(root));
    if (!subkey.empty()) fullName.append(u"\\").append(subkey);
    if (!FitsRegText(fullName)) return Refuse("a key name that .reg text cannot hold");
    std::string path = Utf16ToUtf8(fullName);
    std::vector<Level> levels;
    RegistryStatus status = keyOnly_ ? kRegSuccess : Enter(key, path.size(), &levels);
    if (status == kRegSuccess) status = Section(key, path);
    while (status == kRegSuccess && !levels.empty()) {
      Level& level = levels.back();
      if (level.next == level.subkeys.size()) {
        if (level.key != root) registry_.CloseKey(level.key);
        levels.pop_back();
        continue;
      }
      const std::u16string name = level.subkeys[level.next++];
      if (!FitsRegText(name)) {
        status = Refuse("a key name that .reg text cannot hold");
        break;
      }
      RegistryKey child = kNoKey;
      status = registry_.OpenKey(level.key, name.c_str(), 0, &child);
      if (status != kRegSuccess) break;
      path.resize(level.pathLength);
      path.append("\\").append(Utf16ToUtf8(name));
      status = Enter(child, path.size(), &levels);
      if (status == kRegSuccess) status = Section(child, path);
    }
    for (const Level& level : levels) {
      if (level.key != root) registry_.CloseKey(level.key);
    }
    if (keyOnly_ && key != root) registry_.CloseKey(key);
    return status;
  }

  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  // An open key of the walk, with the length of its name in the path and
  // its subkeys' names.
  struct Level {
    RegistryKey key;
    size_t pathLength;
    std::vector<std::u16string> subkeys;
    size_t next;  // the subkey to enter next
  };

  // Adds the level of `key`, its subkeys' names read in one enumeration
  // before any of them is entered: each step of an enumeration then follows
  // the one before, which the store finds at once, while steps of several
  // enumerations interleaved make it count from the first again.
  RegistryStatus Enter(RegistryKey key, size_t pathLength, std::vector<Level>* levels) {
    Level& level = levels->emplace_back(Level{key, pathLength, {}, 0});
    for (uint32_t index = 0;; ++index) {
      uint32_t length = kMaxKeyNameLength + 1;
      const RegistryStatus found = registry_.EnumKey(key, index, keyName_, &length);
      if (found == kRegNoMoreItems) return kRegSuccess;
      if (found != kRegSuccess) return found;
      level.subkeys.emplace_back(keyName_, length);
    }
  }

  RegistryStatus Refuse(std::string problem) {
    problem_ = std::move(problem);
    return kRegInvalidParameter;
  }

  // The key's line with its full name (UTF-8), then its values.
  RegistryStatus Section(RegistryKey key, std::string_view fullName) {
    out_.append("[").append(fullName).append("]\n");
    for (uint32_t index = 0;; ++index) {
      uint32_t nameLength = kMaxValueNameLength + 1;
      uint32_t type = 0, size = 0;
      RegistryStatus status =
          registry_.EnumValue(key, index, name_, &nameLength, &type, nullptr, &size);
      if (status == kRegNoMoreItems) break;
      if (status != kRegSuccess) return status;
      std::vector<uint8_t> data(size);
      nameLength = kMaxValueNameLength + 1;
      status = registry_.EnumValue(key, index, name_, &nameLength, &type, data.data(), &size);
      if (status != kRegSuccess) return status;
      std::u16string_view name(name_, nameLength);
      if (!FitsRegText(name)) return Refuse("a value name that .reg text cannot hold");
      std::string line = name.empty() ? "@=" : QuoteRegText(name) + "=";
      out_ += line + FormatRegValueData(type, data, line.size()) + "\n";
    }
    out_ += "\n";
    return kRegSuccess;
  }

  Registry& registry_;
  std::string& out_;
  bool keyOnly_;
  std::string problem_;
  char16_t name_[kMaxValueNameLength + 1];   // the value being written out
  char16_t keyName_[kMaxKeyNameLength + 1];  // the subkey being entered
};

// `subkey` as the registry spells it: each level's stored name, found
// among its parent's subkeys, the parent held open on the way down.
RegistryStatus StoredSpelling(Registry& registry, RegistryKey root, std::u16string* subkey) {
  std::u16string spelled;
  std::u16string_view rest = *subkey;
  RegistryKey parent = root;
  RegistryStatus status = kRegSuccess;
  while (status == kRegSuccess && !rest.empty()) {
    size_t separator = rest.find(u'\\');
    std::u16string_view level = rest.substr(0, separator);
    rest =
        separator == std::u16string_view::npos ? std::u16string_view{} : rest.substr(separator + 1);
    char16_t name[kMaxKeyNameLength + 1];
    uint32_t length = kMaxKeyNameLength + 1;
    uint32_t index = 0;
    while ((status = registry.EnumKey(parent, index++, name, &length)) == kRegSuccess &&
           !SameName({name, length}, level)) {
      length = kMaxKeyNameLength + 1;
    }
    if (status == kRegNoMoreItems) status = kRegNotFound;
    if (status != kRegSuccess) break;
    if (!spelled.empty()) spelled += u'\\';
    spelled.append(name, length);
    RegistryKey child = kNoKey;
    status = registry.OpenKey(parent, name, 0, &child);
    if (parent != root) registry.CloseKey(parent);
    parent = child;
  }
  if (parent != root && parent != kNoKey) registry.CloseKey(parent);
  if (status == kRegSuccess) *subkey = std::move(spelled);
  return status;
}

}  // namespace

bool ExportRegFile(std::u16string_view keyName, std::string* text, RegFileError* error,
                   bool keyOnly) {
  Registry& registry = Seam<Registry>::Get();
  std::string out = std::string(kRegFileHeader) + "\n\n";
  Writer writer(registry, &out, keyOnly);
  RegistryKey root = kNoKey;
  std::u16string subkey;
  if (!keyName.empty() && !SplitKeyName(keyName, &root, &subkey)) {
    error->message = kNotAKeyName;
    return false;
  }
  // One read transaction: a consistent view while other processes write,
  // without waiting for their writes to end.
  RegistryStatus status = registry.ReadTogether([&] {
    if (!keyName.empty()) {
      RegistryStatus spelled = StoredSpelling(registry, root, &subkey);
      return spelled == kRegSuccess ? writer.Tree(root, subkey) : spelled;
    }
    RegistryStatus first = writer.Tree(HKEY_CURRENT_USER, u"");
    return first == kRegSuccess ? writer.Tree(HKEY_LOCAL_MACHINE, u"") : first;
  });
  if (status != kRegSuccess) {
    if (status == kRegNotFound) {
      error->message = "no such key";
    } else if (!writer.problem().empty()) {
      error->message = writer.problem();
    } else {
      error->inRegistry = true;
      error->message = RegistryFailure(status);
    }
    return false;
  }
  *text = std::move(out);
  return true;
}

}  // namespace kivo::platform
