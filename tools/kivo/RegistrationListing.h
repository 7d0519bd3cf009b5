// RegistrationListing: the registered modules and classes, for people and as JSON.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "Registrations.h"

namespace kivo::tool {

class JsonWriter;

struct RegistrationSnapshot {
  std::vector<Registration> modules;
  std::vector<Registration> classes;
};

// What the registry holds now.
[[nodiscard]] RegistrationSnapshot ReadRegistrations();

// Whether one of `entries` has the identifier `id` (GUID text, in any case).
[[nodiscard]] bool HoldsIdentifier(const std::vector<Registration>& entries, const std::string& id);

// The modules and classes of `before` whose identifiers `after` lacks.
[[nodiscard]] RegistrationSnapshot Dropped(const RegistrationSnapshot& before,
                                           const RegistrationSnapshot& after);

// Every module (identifier, name, version, library path, marked when the
// file is gone) and every class (identifier, name, version, the module that
// serves it) in aligned columns, each line starting with `indent`.
void PrintRegistrations(const RegistrationSnapshot& registrations, const std::string& indent);

// "modules": [{id, name, version, path, exists}], "classes": [{clsid,
// name, version, module, moduleName}] as members of the open object.
void WriteRegistrations(const RegistrationSnapshot& registrations, JsonWriter& json);

}  // namespace kivo::tool
