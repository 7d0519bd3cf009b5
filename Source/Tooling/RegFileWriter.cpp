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
  // values, then every subkey's in turn.
  RegistryStatus Tree(RegistryKey root, const std::u16string& subkey) {
    RegistryKey key = root;
    if (!subkey.empty()) {
      RegistryStatus status = registry_.OpenKey(root, subkey.c_str(), 0, &key);
      if (status != kRegSuccess) return status;
    }
    RegistryStatus status = Section(root, key, subkey);
    for (uint32_t index = 0; status == kRegSuccess && !keyOnly_; ++index) {
      std::u16string name(kMaxKeyNameLength + 1, u'\0');
      uint32_t length = static_cast<uint32_t>(name.size());
      RegistryStatus found = registry_.EnumKey(key, index, name.data(), &length);
      if (found == kRegNoMoreItems) break;
      status = found;
      if (status != kRegSuccess) break;
      name.resize(length);
      std::u16string path = subkey;
      if (!path.empty()) path += u'\\';
      status = Tree(root, path.append(name));
    }
    if (key != root) registry_.CloseKey(key);
    return status;
  }

  [[nodiscard]] const std::string& problem() const { return problem_; }

 private:
  RegistryStatus Refuse(std::string problem) {
    problem_ = std::move(problem);
    return kRegInvalidParameter;
  }

  RegistryStatus Section(RegistryKey root, RegistryKey key, const std::u16string& subkey) {
    std::u16string fullName(RootName(root));
    if (!subkey.empty()) fullName.append(u"\\").append(subkey);
    if (!FitsRegText(fullName)) return Refuse("a key name that .reg text cannot hold");
    out_.append("[").append(Utf16ToUtf8(fullName)).append("]\n");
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
  char16_t name_[kMaxValueNameLength + 1];  // the value being written out
};

// `subkey` as the registry spells it: each level's stored name.
RegistryStatus StoredSpelling(Registry& registry, RegistryKey root, std::u16string* subkey) {
  std::u16string spelled;
  std::u16string_view rest = *subkey;
  while (!rest.empty()) {
    size_t separator = rest.find(u'\\');
    std::u16string_view level = rest.substr(0, separator);
    RegistryKey parent = root;
    if (!spelled.empty() && registry.OpenKey(root, spelled.c_str(), 0, &parent) != kRegSuccess) {
      return kRegNotFound;
    }
    RegistryStatus status = kRegNotFound;
    for (uint32_t index = 0;; ++index) {
      char16_t name[kMaxKeyNameLength + 1];
      uint32_t length = kMaxKeyNameLength + 1;
      if (registry.EnumKey(parent, index, name, &length) != kRegSuccess) break;
      if (SameName({name, length}, level)) {
        if (!spelled.empty()) spelled += u'\\';
        spelled.append(name, length);
        status = kRegSuccess;
        break;
      }
    }
    if (parent != root) registry.CloseKey(parent);
    if (status != kRegSuccess) return status;
    rest =
        separator == std::u16string_view::npos ? std::u16string_view{} : rest.substr(separator + 1);
  }
  *subkey = std::move(spelled);
  return kRegSuccess;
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
    error->message = "not a key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER";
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
    error->message =
        status == kRegNotFound ? "no such key"
        : !writer.problem().empty()
            ? writer.problem()
            : std::string("the registry cannot be read (error ") + std::to_string(status) + ")";
    return false;
  }
  *text = std::move(out);
  return true;
}

}  // namespace kivo::platform
