// Registrations: the module and class entries the registry holds, and the
// runtime's configuration values, read and written by the tool.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Registry.h"

namespace kivo::tool {

// One subkey of "Software\Zentrova\Modules" or "...\Classes".
struct Registration {
  std::u16string id;      // the key's name: the identifier's GUID text
  std::u16string target;  // default value: a module's library path, or a class's module id
  std::u16string name;
  uint32_t version = 0;
};

// The registered modules and classes (HKEY_LOCAL_MACHINE), in key order.
std::vector<Registration> RegisteredModules();
std::vector<Registration> RegisteredClasses();

// A REG_SZ value of `key` below `root`, creating the keys that are missing.
bool WriteTextValue(platform::RegistryKey root, const char16_t* key, const char16_t* name,
                    std::u16string_view text);
// A REG_SZ value, or nullopt when the key or value is missing.
std::optional<std::u16string> ReadTextValue(platform::RegistryKey root, const char16_t* key,
                                            const char16_t* name);

// Points "ROOTDIR", the folder the scan walks, at `folder` (UTF-8, made
// absolute).
bool WriteRootDirectory(const std::string& folder);

}  // namespace kivo::tool
