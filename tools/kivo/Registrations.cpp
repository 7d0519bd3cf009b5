// Registrations: the registry's module and class keys through the library's key and value helpers.
#include "Registrations.h"

#include <array>

#include "Platform/Files.h"
#include "Platform/TextConversion.h"
#include "kivo/HResult.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo::tool {
namespace {

using platform::HKEY_LOCAL_MACHINE;

// Walks the subkeys by index and reads three values from each through its full path. A parent key
// that cannot be opened gives an empty list, the same result as a key without subkeys.
std::vector<Registration> ListSubkeys(const char16_t* path) {
  std::vector<Registration> entries;
  ScopedKey parent(OpenKeyPath(HKEY_LOCAL_MACHINE, {path}, KEY_READ));
  if (!parent) return entries;
  platform::Registry& registry = platform::Seam<platform::Registry>::Get();
  // One unit more than the longest key name, for the terminator: the value reads below take the
  // name as a terminated string.
  std::array<char16_t, platform::kMaxKeyNameLength + 1> name{};
  for (uint32_t index = 0;; ++index) {
    // Goes in as the buffer's capacity and comes back as the length of the name, so it must be set
    // again for each subkey. Otherwise a short name would shrink the room for the next one.
    uint32_t length = name.size();
    // The end of the list and a real failure both stop the loop here; the entries gathered so far
    // are returned either way.
    if (registry.EnumKey(parent.get(), index, name.data(), &length) != platform::kRegSuccess) {
      break;
    }
    Registration entry;
    entry.id = platform::Utf16ToUtf8({name.data(), length});
    RegistryText text;
    // A value that cannot be read leaves its field at the default (empty text, version 0), and the
    // entry is still listed.
    if (SUCCEEDED(ReadStringValue(HKEY_LOCAL_MACHINE, {path, name.data(), kDefaultValue}, &text))) {
      entry.target = platform::Utf16ToUtf8(text.view());
    }
    if (SUCCEEDED(ReadStringValue(HKEY_LOCAL_MACHINE, {path, name.data(), kNameValue}, &text))) {
      entry.name = platform::Utf16ToUtf8(text.view());
    }
    (void)ReadDwordValue(HKEY_LOCAL_MACHINE, {path, name.data(), kVersionValue}, &entry.version);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// Deletes subkey `id` of the key at `path`; a missing one is no failure.
platform::RegistryStatus DeleteEntry(const char16_t* path, const std::string& id) {
  platform::Registry& registry = platform::Seam<platform::Registry>::Get();
  platform::RegistryKey key = platform::kNoKey;
  // A missing parent key means the entry is gone too, so "not found" counts as success here just
  // as it does for the subkey itself.
  platform::RegistryStatus status = registry.OpenKey(HKEY_LOCAL_MACHINE, path, kDeleteAccess, &key);
  if (status != platform::kRegSuccess)
    return status == platform::kRegNotFound ? platform::kRegSuccess : status;
  const ScopedKey parent(key);
  status = registry.DeleteKey(parent.get(), platform::Utf8ToUtf16(id).c_str());
  return status == platform::kRegNotFound ? platform::kRegSuccess : status;
}

}  // namespace

std::vector<Registration> RegisteredModules() { return ListSubkeys(kModulesKey); }
std::vector<Registration> RegisteredClasses() { return ListSubkeys(kClassesKey); }

bool WriteTextValue(platform::RegistryKey root, const char16_t* key, const char16_t* name,
                    const std::string& text) {
  const std::u16string wide = platform::Utf8ToUtf16(text);
  return SUCCEEDED(WriteStringValue(root, {key, name}, wide.c_str()));
}

std::optional<std::string> ReadTextValue(platform::RegistryKey root, const char16_t* key,
                                         const char16_t* name) {
  RegistryText text;
  // Any failed read gives nullopt, so an empty string in the result means that the value was read
  // and is empty.
  if (FAILED(ReadStringValue(root, {key, name}, &text))) return std::nullopt;
  return platform::Utf16ToUtf8(text.view());
}

bool DeleteValue(platform::RegistryKey root, const char16_t* key, const char16_t* name) {
  platform::Registry& registry = platform::Seam<platform::Registry>::Get();
  platform::RegistryKey opened = platform::kNoKey;
  platform::RegistryStatus status = registry.OpenKey(root, key, KEY_WRITE, &opened);
  // `status` carries the result of the open or, when that worked, of the deletion. One test at the
  // end therefore covers both, and a missing key is as good as a missing value.
  if (status == platform::kRegSuccess) {
    const ScopedKey scoped(opened);
    status = registry.DeleteValue(scoped.get(), name);
  }
  return status == platform::kRegSuccess || status == platform::kRegNotFound;
}

bool WriteRootDirectory(const std::string& folder) {
  return WriteTextValue(HKEY_LOCAL_MACHINE, kZentrovaKey, kRootDirValue,
                        platform::AbsolutePath(folder));
}

platform::RegistryStatus RemoveEntries(const std::string& moduleId,
                                       const std::vector<std::string>& classIds) {
  // The status the work returns decides the transaction: anything but success abandons it, so
  // where the registry can roll back, a class that cannot be deleted also brings back the module
  // entry.
  return platform::Seam<platform::Registry>::Get().Atomically([&] {
    platform::RegistryStatus status = DeleteEntry(kModulesKey, moduleId);
    for (const std::string& id : classIds) {
      // After the first failure the remaining ids are passed over, which keeps that first status
      // as the one returned.
      if (status == platform::kRegSuccess) status = DeleteEntry(kClassesKey, id);
    }
    return status;
  });
}

}  // namespace kivo::tool
