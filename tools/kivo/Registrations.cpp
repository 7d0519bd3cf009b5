// Registrations: the registry's module and class keys through the platform registry.
#include "Registrations.h"

#include <array>

#include "Platform/Files.h"
#include "kivo/UnicodeText.h"
#include "registry/RegistryLayout.h"

namespace kivo::tool {
namespace {

using platform::Registry;
using platform::RegistryKey;

Registry& TheRegistry() { return platform::Seam<Registry>::Get(); }

// The value as text up to its first NUL, or nullopt.
std::optional<std::u16string> QueryText(RegistryKey key, const char16_t* name) {
  uint32_t size = 0;
  if (TheRegistry().QueryValue(key, name, nullptr, nullptr, &size) != platform::kRegSuccess) {
    return std::nullopt;
  }
  std::u16string text(size / sizeof(char16_t) + 1, u'\0');
  if (TheRegistry().QueryValue(key, name, nullptr, text.data(), &size) != platform::kRegSuccess) {
    return std::nullopt;
  }
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

uint32_t QueryDword(RegistryKey key, const char16_t* name) {
  uint32_t value = 0;
  uint32_t size = sizeof value;
  if (TheRegistry().QueryValue(key, name, nullptr, &value, &size) != platform::kRegSuccess) {
    return 0;
  }
  return value;
}

std::vector<Registration> ListSubkeys(const char16_t* path) {
  std::vector<Registration> entries;
  RegistryKey parent = platform::kNoKey;
  if (TheRegistry().OpenKey(platform::HKEY_LOCAL_MACHINE, path, KEY_READ, &parent) !=
      platform::kRegSuccess) {
    return entries;
  }
  std::array<char16_t, platform::kMaxKeyNameLength + 1> name{};
  for (uint32_t index = 0;; ++index) {
    uint32_t length = name.size();
    if (TheRegistry().EnumKey(parent, index, name.data(), &length) != platform::kRegSuccess) break;
    Registration entry;
    entry.id.assign(name.data(), length);
    RegistryKey key = platform::kNoKey;
    if (TheRegistry().OpenKey(parent, entry.id.c_str(), KEY_READ, &key) == platform::kRegSuccess) {
      entry.target = QueryText(key, kDefaultValue).value_or(u"");
      entry.name = QueryText(key, kNameValue).value_or(u"");
      entry.version = QueryDword(key, kVersionValue);
      TheRegistry().CloseKey(key);
    }
    entries.push_back(std::move(entry));
  }
  TheRegistry().CloseKey(parent);
  return entries;
}

}  // namespace

std::vector<Registration> RegisteredModules() { return ListSubkeys(kModulesKey); }
std::vector<Registration> RegisteredClasses() { return ListSubkeys(kClassesKey); }

bool WriteTextValue(RegistryKey root, const char16_t* keyPath, const char16_t* name,
                    std::u16string_view text) {
  RegistryKey key = platform::kNoKey;
  if (TheRegistry().CreateKey(root, keyPath, KEY_WRITE, &key) != platform::kRegSuccess) {
    return false;
  }
  const std::u16string terminated(text);
  const auto size = static_cast<uint32_t>((terminated.size() + 1) * sizeof(char16_t));
  const bool written = TheRegistry().SetValue(key, name, platform::REG_SZ, terminated.c_str(),
                                              size) == platform::kRegSuccess;
  TheRegistry().CloseKey(key);
  return written;
}

std::optional<std::u16string> ReadTextValue(RegistryKey root, const char16_t* keyPath,
                                            const char16_t* name) {
  RegistryKey key = platform::kNoKey;
  if (TheRegistry().OpenKey(root, keyPath, KEY_READ, &key) != platform::kRegSuccess) {
    return std::nullopt;
  }
  std::optional<std::u16string> text = QueryText(key, name);
  TheRegistry().CloseKey(key);
  return text;
}

bool WriteRootDirectory(const std::string& folder) {
  return WriteTextValue(platform::HKEY_LOCAL_MACHINE, kZentrovaKey, kRootDirValue,
                        FromUtf8(platform::AbsolutePath(folder)));
}

}  // namespace kivo::tool
