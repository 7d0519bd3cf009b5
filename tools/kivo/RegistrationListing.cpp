// RegistrationListing: one line per registration, read through the tool's registry helpers.
#include "RegistrationListing.h"

#include <cstdio>
#include <string>
#include <vector>

#include "Registrations.h"
#include "kivo/GuidText.h"
#include "kivo/UnicodeText.h"

namespace kivo::tool {
namespace {

// The name a registration gives a module identifier, else the identifier.
std::string ModuleName(const std::vector<Registration>& modules, const std::u16string& id) {
  for (const Registration& module : modules) {
    if (ParseGuid(module.id) == ParseGuid(id)) return ToUtf8(module.name);
  }
  return ToUtf8(id);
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
  std::printf("%s%zu classes registered:\n", indent, classes.size());
  for (const Registration& entry : classes) {
    std::printf("%s  %s  %-16s v%u  served by %s\n", indent, ToUtf8(entry.id).c_str(),
                ToUtf8(entry.name).c_str(), entry.version,
                ModuleName(modules, entry.target).c_str());
  }
  return {modules.size(), classes.size()};
}

}  // namespace kivo::tool
