// RegistrationListing: one line or one object per registration.
#include "RegistrationListing.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <optional>

#include "Json.h"
#include "Messages.h"
#include "Table.h"
#include "Tooling/PathKind.h"
#include "kivo/GuidText.h"

namespace kivo::tool {
namespace {

// The name registered for the module that `target` identifies, or null.
const std::string* ServingModuleName(const RegistrationSnapshot& registrations,
                                     const std::string& target) {
  // A class entry's target is a module id, so it is compared as a parsed GUID and not as text: two
  // spellings that differ only in letter case still match. Text that is no GUID cannot name a
  // module, hence the early null.
  const std::optional<GUID> id = ParseGuid(std::string_view(target));
  if (!id) return nullptr;
  for (const Registration& module : registrations.modules) {
    // An id that does not parse gives an empty optional, which never equals the filled one here.
    // The first match wins, and the returned pointer leads into `registrations`, so it is good
    // only while that snapshot lives unmodified.
    if (ParseGuid(std::string_view(module.id)) == id) return &module.name;
  }
  return nullptr;
}

// Looks at the disk at the moment of the call, so the answer is not part of the snapshot. A folder
// at the path counts as no file.
bool FileExists(const Registration& module) {
  return platform::KindOfPath(module.target) == platform::PathKind::kRegularFile;
}

std::string Version(const Registration& entry) { return "v" + std::to_string(entry.version); }

}  // namespace

RegistrationSnapshot ReadRegistrations() { return {RegisteredModules(), RegisteredClasses()}; }

bool HoldsIdentifier(const std::vector<Registration>& entries, const std::string& id) {
  const std::optional<GUID> wanted = ParseGuid(std::string_view(id));
  return std::any_of(entries.begin(), entries.end(), [&](const Registration& entry) {
    return ParseGuid(std::string_view(entry.id)) == wanted;
  });
}

RegistrationSnapshot Dropped(const RegistrationSnapshot& before,
                             const RegistrationSnapshot& after) {
  // Compares identifiers alone: a module that keeps its id but moves from a.dll to b.dll, or
  // changes its version, is not dropped. The lambda serves both lists, each compared with its own
  // kind.
  const auto missing = [](const std::vector<Registration>& from,
                          const std::vector<Registration>& in) {
    std::vector<Registration> gone;
    std::copy_if(from.begin(), from.end(), std::back_inserter(gone),
                 [&](const Registration& entry) { return !HoldsIdentifier(in, entry.id); });
    return gone;
  };
  return {missing(before.modules, after.modules), missing(before.classes, after.classes)};
}

void PrintRegistrations(const RegistrationSnapshot& registrations, const std::string& indent) {
  std::printf("%s%s registered:\n", indent.c_str(),
              Counted(registrations.modules.size(), "module", "modules").c_str());
  Table modules;
  for (const Registration& module : registrations.modules) {
    modules.AddRow({module.id, module.name, Version(module),
                    module.target + (FileExists(module) ? "" : "  (file missing)")});
  }
  modules.Print(indent + "  ");
  std::printf("%s%s registered:\n", indent.c_str(),
              Counted(registrations.classes.size(), "class", "classes").c_str());
  Table classes;
  for (const Registration& entry : registrations.classes) {
    // Null when no module in this same snapshot has the class's module id; the row then shows the
    // raw id, so the class is still listed.
    const std::string* module = ServingModuleName(registrations, entry.target);
    classes.AddRow(
        {entry.id, entry.name, Version(entry), "served by " + (module ? *module : entry.target)});
  }
  classes.Print(indent + "  ");
}

// The caller must have an object open, since only members are added. That lets the scan report
// write the same two arrays again inside its "dropped" object without a clash of names.
void WriteRegistrations(const RegistrationSnapshot& registrations, JsonWriter& json) {
  json.Key("modules").BeginArray();
  for (const Registration& module : registrations.modules) {
    json.BeginObject()
        .StringMember("id", module.id)
        .StringMember("name", module.name)
        .NumberMember("version", module.version)
        .StringMember("path", module.target)
        .BoolMember("exists", FileExists(module))
        .EndObject();
  }
  json.EndArray().Key("classes").BeginArray();
  for (const Registration& entry : registrations.classes) {
    json.BeginObject()
        .StringMember("clsid", entry.id)
        .StringMember("name", entry.name)
        .NumberMember("version", entry.version)
        .StringMember("module", entry.target)
        .OptionalStringMember("moduleName", ServingModuleName(registrations, entry.target))
        .EndObject();
  }
  json.EndArray();
}

}  // namespace kivo::tool
