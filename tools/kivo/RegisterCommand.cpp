// kivo register / kivo unregister: a module's own registration pass, run on named files.
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Command.h"
#include "Messages.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Files.h"
#include "Platform/TextConversion.h"
#include "RegistrationListing.h"
#include "Registrations.h"
#include "RegistryWriteCheck.h"
#include "ResultName.h"
#include "Table.h"
#include "Tooling/PathKind.h"
#include "Tooling/StandardOutputDiversion.h"
#include "kivo/GuidText.h"
#include "kivo/Kivo.h"

namespace kivo::tool {
namespace {

// Runs a module's own registration code and reports the outcome from what the registry then holds.
// RunEach checks the arguments and that the registry can be written, then calls Register or
// Unregister once for each operand. Both go through RunPass, which loads the library, calls it and
// frees it. Register reads a snapshot after the pass; Unregister takes one before and one after
// and lists the difference. If a registered module's file is gone, Unregister deletes the entries
// itself instead of running the pass.
constexpr uint32_t kRegister = 1;
constexpr uint32_t kUnregister = 0;

// The result points into the given snapshot, so it must not be used after that snapshot is gone.
// It is null when no module matches.
const Registration* FindModule(const RegistrationSnapshot& registrations,
                               bool (*matches)(const Registration&, const std::string&),
                               const std::string& key) {
  const auto found = std::find_if(registrations.modules.begin(), registrations.modules.end(),
                                  [&](const Registration& module) { return matches(module, key); });
  return found != registrations.modules.end() ? &*found : nullptr;
}

// Compares the text exactly, so callers pass an absolute path; another spelling of the same file
// does not match.
bool HasPath(const Registration& module, const std::string& path) { return module.target == path; }
// Compares the parsed identifiers rather than their text.
bool HasId(const Registration& module, const std::string& id) {
  return ParseGuid(std::string_view(module.id)) == ParseGuid(std::string_view(id));
}

// Loads the library, runs ModuleRegisterMe on it and frees it again.
// False after reporting why, naming the file.
bool RunPass(std::string_view command, const std::string& path, uint32_t flag) {
  // Stays in force until the function returns, so it also covers code the library runs while it is
  // loaded and freed. The failure messages go to stderr.
  const platform::StandardOutputDiversion diversion;  // the module's own prints
  // Looked at before loading, so that a missing file or a directory gets its own message instead
  // of the loader's.
  switch (platform::KindOfPath(path)) {
    case platform::PathKind::kRegularFile:
      break;
    case platform::PathKind::kMissing:
      ReportFailure(command, path + ": no such file");
      return false;
    default:
      ReportFailure(command, path + ": not a regular file");
      return false;
  }
  platform::DynamicLibrary& loader = platform::Seam<platform::DynamicLibrary>::Get();
  void* library = loader.Load(platform::Utf8ToUtf16(path).c_str());
  if (library == nullptr) {
    ReportFailure(command, path + ": cannot be loaded: " + platform::LastLoadFailureText());
    return false;
  }
  bool done = false;
  // The lookup is only a test that the library is a module: the address is not kept or called.
  if (loader.Lookup(library, u"_CreateModule") == nullptr) {
    ReportFailure(command, path + ": no module (it exports no _CreateModule)");
  } else if (const HRESULT result = ModuleRegisterMe(library, flag); FAILED(result)) {
    ReportFailure(command, path + ": ModuleRegisterMe -> " + ResultText(result));
  } else {
    done = true;
  }
  // All three branches above come here, so a library that was loaded is freed even when its pass
  // failed.
  loader.Free(library);
  return done;
}

void PrintClasses(const char* verb, const std::vector<Registration>& classes) {
  Table table;
  for (const Registration& entry : classes) {
    table.AddRow({verb, entry.id, entry.name, "v" + std::to_string(entry.version)});
  }
  table.Print("  ");
}

bool Register(const std::string& file) {
  const std::string path = platform::AbsolutePath(file);
  if (!RunPass("register", path, kRegister)) return false;
  // Read only after the pass, so the listing shows the classes the registry now holds for the
  // module, including those that were there before.
  const RegistrationSnapshot after = ReadRegistrations();
  const Registration* module = FindModule(after, HasPath, path);
  // A pass that reports success may still have left no entry for this path, so the entry itself
  // decides whether the file counts as registered.
  if (module == nullptr) {
    ReportFailure("register", path +
                                  ": registered nothing (a higher version of the module may "
                                  "be registered from another file)");
    return false;
  }
  // The target of a class entry is its module's identifier, while the target of a module entry is
  // its file path. Classes are therefore matched by HasId on their target.
  std::vector<Registration> written;
  std::copy_if(after.classes.begin(), after.classes.end(), std::back_inserter(written),
               [&](const Registration& entry) { return HasId(*module, entry.target); });
  std::printf("registered %s %s v%u (%s), %s:\n", module->id.c_str(), module->name.c_str(),
              module->version, path.c_str(), Counted(written.size(), "class", "classes").c_str());
  PrintClasses("wrote", written);
  return true;
}

// A module whose file is gone cannot run its own pass: its entry and the
// class entries that name it are deleted from the registry directly.
bool RemoveWithoutItsFile(const RegistrationSnapshot& before, const Registration& module) {
  std::vector<Registration> removed;
  std::copy_if(before.classes.begin(), before.classes.end(), std::back_inserter(removed),
               [&](const Registration& entry) { return HasId(module, entry.target); });
  std::vector<std::string> classIds;
  classIds.reserve(removed.size());
  for (const Registration& entry : removed) classIds.push_back(entry.id);
  // Module and class entries go in one call. The lines printed afterwards still have their names,
  // because they come from the earlier snapshot and not from the registry.
  if (const platform::RegistryStatus status = RemoveEntries(module.id, classIds);
      status != platform::kRegSuccess) {
    ReportFailure("unregister", platform::RegistryFailure(status));
    return false;
  }
  std::printf(
      "unregistered %s %s (%s: no such file, so its entries were deleted directly), %s "
      "removed:\n",
      module.id.c_str(), module.name.c_str(), module.target.c_str(),
      Counted(removed.size(), "class", "classes").c_str());
  PrintClasses("removed", removed);
  return true;
}

bool Unregister(const std::string& operand) {
  const RegistrationSnapshot before = ReadRegistrations();
  // An operand that parses as an identifier is taken as one, even if a file has that name;
  // anything else is a path.
  const bool byId = ParseGuid(std::string_view(operand)).has_value();
  std::string path = byId ? std::string() : platform::AbsolutePath(operand);
  const Registration* module =
      byId ? FindModule(before, HasId, operand) : FindModule(before, HasPath, path);
  // An unknown identifier leads to no file, so it ends here. An unknown path goes on, since the
  // file can still be loaded and may be registered under another spelling.
  if (byId && module == nullptr) {
    ReportFailure("unregister", "no module " + operand + " is registered");
    return false;
  }
  // Must be settled before RunPass, which refuses a missing file. A path that is missing and also
  // not registered does go there and is reported as "no such file".
  if (module != nullptr && platform::KindOfPath(module->target) == platform::PathKind::kMissing) {
    return RemoveWithoutItsFile(before, *module);
  }
  if (byId) path = module->target;
  if (!RunPass("unregister", path, kUnregister)) return false;
  const RegistrationSnapshot after = ReadRegistrations();
  // Removed classes are those in the first snapshot whose identifier is absent from the second:
  // with A, B and C before and B after, A and C are listed.
  std::vector<Registration> removed;
  std::copy_if(
      before.classes.begin(), before.classes.end(), std::back_inserter(removed),
      [&](const Registration& entry) { return !HoldsIdentifier(after.classes, entry.id); });
  // The module entry that went, found by identifier: the file may be spelt
  // otherwise than its registration ("./x.dll").
  const auto gone = std::find_if(
      before.modules.begin(), before.modules.end(),
      [&](const Registration& entry) { return !HoldsIdentifier(after.modules, entry.id); });
  // If the pass took away no module entry, the line says so instead of naming a module, and the
  // command still succeeds.
  const std::string what =
      gone != before.modules.end() ? gone->id + " " + gone->name : "no module entry";
  std::printf("unregistered %s (%s), %s removed:\n", what.c_str(), path.c_str(),
              Counted(removed.size(), "class", "classes").c_str());
  PrintClasses("removed", removed);
  return true;
}

int RunEach(std::string_view command, std::span<char*> args, bool (*pass)(const std::string&)) {
  Arguments arguments;
  if (!arguments.Parse(command, args, {})) return kExitUsage;
  if (arguments.operands().empty()) return ReportUsageError(command, "name at least one module");
  std::string reason;
  // Asked once, before any module is loaded, so no pass starts on a registry that cannot be
  // written.
  if (!RegistryTakesWrites(&reason)) return ReportFailure(command, reason);
  bool allDone = true;
  // The call stands left of && so that it runs even after an earlier failure; the other way round,
  // the first failure would skip the remaining files. One failed operand out of three still gives
  // the failure exit code.
  for (const std::string& operand : arguments.operands()) allDone = pass(operand) && allDone;
  return allDone ? kExitSuccess : kExitFailure;
}

// The two commands differ only in the name used in messages and in the function run on each
// operand.
int RunRegister(std::span<char*> args) { return RunEach("register", args, Register); }
int RunUnregister(std::span<char*> args) { return RunEach("unregister", args, Unregister); }

const CommandRegistration registerCommand{{
    "register",
    "register module DLLs by running their own registration",
    "Usage: kivo register FILE.dll...\n"
    "\n"
    "Loads each module and runs its registration pass (ModuleRegisterMe with 1):\n"
    "the module writes its module entry and a class entry for each class it\n"
    "serves, each of which is listed. A file that cannot be loaded or is no\n"
    "module is an error with the loader's reason; the other files are still\n"
    "registered. Modules registered from outside ROOTDIR and TopDir are dropped\n"
    "by the next rescan (kivo scan, or a creation of an unknown class).\n",
    RunRegister,
}};

const CommandRegistration unregisterCommand{{
    "unregister",
    "unregister modules by file or module identifier",
    "Usage: kivo unregister FILE.dll|MODULE-ID...\n"
    "\n"
    "Loads each module (by its file, or by the file registered for MODULE-ID)\n"
    "and runs its registration pass in unregister mode (ModuleRegisterMe with\n"
    "0): the module removes its class entries and its module entry; each class\n"
    "removed is listed. A registered module whose file is gone (named by\n"
    "MODULE-ID, or by the path it was registered with) cannot run that pass: its\n"
    "module entry and the class entries naming it are deleted directly.\n",
    RunUnregister,
}};

}  // namespace
}  // namespace kivo::tool
