// RegistrationListing: one line per registration, read through the tool's registry helpers.
#include "RegistrationListing.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "Registrations.h"
#include "kivo/GuidText.h"
#include "kivo/UnicodeText.h"

namespace kivo::tool {
namespace {

struct ModuleName {
  GUID id;
  std::string name;
};

// Each module's identifier, read once from its key's name, and its name.
std::vector<ModuleName> ModuleNames(const std::vector<Registration>& modules) {
  std::vector<ModuleName> names;
  for (const Registration& module : modules) {
    if (std::optional<GUID> id = ParseGuid(module.id)) names.push_back({*id, ToUtf8(module.name)});
  }
  return names;
}

// The name registered for the module that `target` identifies, else `target`.
std::string ServingModule(const std::vector<ModuleName>& names, const std::u16string& target) {
  if (std::optional<GUID> id = ParseGuid(target)) {
    for (const ModuleName& module : names) {
      if (module.id == *id) return module.name;
    }
  }
  return ToUtf8(target);
}

}  // namespace

RegistrationCounts PrintRegistrations(const char* indent) {
  const std::vector<Registration> modules = RegisteredModules();
  const std::vector<Registration> classes = RegisteredClasses();
  std::printf("%s%zu modules registered:\n", indent, modules.size());
  for (const Registration& module : modules) {
    std::printf("%s  %s  %-16s v%u  %s\n", indent, ToUtf8(module.id).c_str(),
                ToUtf8(module.name).c_str(), module.version, ToUtf8(module.target).c_str());
  }
  const std::vector<ModuleName> names = ModuleNames(modules);
  std::printf("%s%zu classes registered:\n", indent, classes.size());
  for (const Registration& entry : classes) {
    std::printf("%s  %s  %-16s v%u  served by %s\n", indent, ToUtf8(entry.id).c_str(),
                ToUtf8(entry.name).c_str(), entry.version,
                ServingModule(names, entry.target).c_str());
  }
  return {modules.size(), classes.size()};
}

}  // namespace kivo::tool
