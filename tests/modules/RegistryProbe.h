// RegistryProbe: what a white-box test reads from and writes to its registry file.
#pragma once

#include <string>

#include "Platform/TextConversion.h"
#include "kivo/HResult.h"
#include "registry/GuidText.h"
#include "registry/KeyDeletion.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo::test {

using platform::HKEY_LOCAL_MACHINE;

inline bool KeyExists(const char16_t* parent, const GUID& id) {
  GuidText name = GuidToText(id);
  ScopedKey key(OpenKeyPath(HKEY_LOCAL_MACHINE, {parent, name.c_str()}, KEY_READ));
  return static_cast<bool>(key);
}
inline bool ModuleEntryExists(const GUID& moduleId) { return KeyExists(kModulesKey, moduleId); }
inline bool ClassEntryExists(const GUID& clsid) { return KeyExists(kClassesKey, clsid); }

// The default value of an entry: a class's module text, a module's library path.
inline std::string EntryText(const char16_t* parent, const GUID& id) {
  GuidText name = GuidToText(id);
  RegistryText text;
  if (FAILED(ReadStringValue(HKEY_LOCAL_MACHINE, {parent, name.c_str(), kDefaultValue}, &text))) {
    return "<none>";
  }
  return platform::Utf16ToUtf8(text.view());
}
inline uint32_t EntryVersion(const char16_t* parent, const GUID& id) {
  GuidText name = GuidToText(id);
  uint32_t version = 0xDEADBEEF;
  (void)ReadDwordValue(HKEY_LOCAL_MACHINE, {parent, name.c_str(), kVersionValue}, &version);
  return version;
}

// A module entry written by hand, naming any file as the module's library.
inline void WriteModuleEntryFor(const GUID& moduleId, const std::u16string& path) {
  GuidText name = GuidToText(moduleId);
  (void)WriteStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, name.c_str(), kDefaultValue},
                         path.c_str());
}
// A class entry naming moduleId, as RegisterClass writes it.
inline void WriteClassEntryFor(const GUID& clsid, const GUID& moduleId) {
  GuidText name = GuidToText(clsid);
  GuidText module = GuidToText(moduleId);
  (void)WriteStringValue(HKEY_LOCAL_MACHINE, {kClassesKey, name.c_str(), kDefaultValue},
                         module.c_str());
}

inline void SetScanDirectory(const char16_t* key, const char16_t* value,
                             const std::u16string& path) {
  (void)WriteStringValue(HKEY_LOCAL_MACHINE, {key, value}, path.c_str());
}
inline void SetRootDirectory(const std::u16string& path) {
  SetScanDirectory(kZentrovaKey, kRootDirValue, path);
}
inline void SetTopDirectory(const std::u16string& path) {
  SetScanDirectory(kAttachmentsKey, kTopDirValue, path);
}

}  // namespace kivo::test
