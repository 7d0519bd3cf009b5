// Registrations: the module and class entries the registry holds, and the
// runtime's configuration values, read and written through the library's
// registry helpers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Registry.h"

namespace kivo::tool {

// One subkey of "Software\Zentrova\Modules" or "...\Classes", as UTF-8.
struct Registration {
  std::string id;      // the key's name: the identifier's GUID text
  std::string target;  // default value: a module's library path, or a class's module id
  std::string name;
  uint32_t version = 0;
};

// The registered modules and classes (HKEY_LOCAL_MACHINE), in key order.
std::vector<Registration> RegisteredModules();
std::vector<Registration> RegisteredClasses();

// A string value of `key` below `root`, creating the keys that are missing.
bool WriteTextValue(platform::RegistryKey root, const char16_t* key, const char16_t* name,
                    const std::string& text);
// A string value as the library reads it, or nullopt when the key or value
// is missing.
std::optional<std::string> ReadTextValue(platform::RegistryKey root, const char16_t* key,
                                         const char16_t* name);

// Deletes a value; false when it is there and cannot be deleted.
bool DeleteValue(platform::RegistryKey root, const char16_t* key, const char16_t* name);

// Points "ROOTDIR", the folder the scan walks, at `folder` (made absolute).
bool WriteRootDirectory(const std::string& folder);

// Deletes the module entry `moduleId` and the class entries `classIds`
// together, without the module's own pass; entries already gone are fine.
platform::RegistryStatus RemoveEntries(const std::string& moduleId,
                                       const std::vector<std::string>& classIds);

}  // namespace kivo::tool
