// kivo list: the registered modules and classes, read from the registry as it is.
#include <cstdio>

#include "Arguments.h"
#include "Command.h"
#include "Json.h"
#include "Messages.h"
#include "RegistrationListing.h"
#include "RegistryFile.h"
#include "Tooling/StandardOutput.h"

namespace kivo::tool {
namespace {

// Parses the arguments, takes one snapshot of the registrations and writes it to standard output,
// either as a JSON document or as a plain listing. Arguments are checked before the registry is
// looked at, so a bad call gives the usage exit code even when the registry file is absent.
int RunList(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse("list", args, {{"--json"}})) return kExitUsage;
  if (!arguments.operands().empty()) {
    return ReportUsageError("list", "unexpected argument '" + arguments.operands()[0] + "'");
  }
  // Has to come before the read: a missing file ends the command here with the failure code.
  if (!RequireRegistryFile("list")) return kExitFailure;
  const RegistrationSnapshot registrations = ReadRegistrations();
  if (arguments.Has("--json")) {
    JsonWriter json;
    json.BeginObject().StringMember("registry", RegistryFile());
    // Adds its members to the object opened above, next to "registry", so the object is closed
    // only after this call.
    WriteRegistrations(registrations, json);
    json.EndObject();
    platform::WriteStandardOutput(json.Text());
  } else {
    PrintRegistrations(registrations, "");
  }
  return kExitSuccess;
}

const CommandRegistration registration{{
    "list",
    "list the registered modules and classes, changing nothing",
    "Usage: kivo list [--json]\n"
    "\n"
    "Lists the modules (identifier, name, version, library path, marked when the\n"
    "file is gone) and classes (identifier, name, version, serving module) that the\n"
    "registry holds. Reads only: no rescan, and a missing registry file is an error.\n"
    "\n"
    "Options:\n"
    "  --json   one JSON document: {\"registry\", \"modules\": [{\"id\", \"name\",\n"
    "           \"version\", \"path\", \"exists\"}], \"classes\": [{\"clsid\", \"name\",\n"
    "           \"version\", \"module\", \"moduleName\"}]}\n",
    RunList,
}};

}  // namespace
}  // namespace kivo::tool
