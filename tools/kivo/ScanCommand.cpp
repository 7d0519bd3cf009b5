// kivo scan: rebuild the registrations from the module folders, then list them.
#include <cstdio>
#include <optional>
#include <string>

#include "Arguments.h"
#include "Command.h"
#include "Json.h"
#include "Messages.h"
#include "Platform/Files.h"
#include "RegistrationListing.h"
#include "Registrations.h"
#include "RegistryFile.h"
#include "RegistrySandbox.h"
#include "RegistryWriteCheck.h"
#include "ResultName.h"
#include "ScanExplanation.h"
#include "ScanFolders.h"
#include "Table.h"
#include "Tooling/StandardOutput.h"
#include "Tooling/StandardOutputDiversion.h"
#include "kivo/Kivo.h"

namespace kivo::tool {
namespace {

// Runs the scan command from its arguments to the printed report. The folders are worked out and
// checked first, then the registry is tested for writes, and only then does the rescan replace the
// registrations. A dry run takes the same path, but on a sandbox copy that is entered before
// anything is read from the registry. The results gather in one report structure, which is printed
// as text or as JSON after the rescan has succeeded.
constexpr const char* kCommand = "scan";

// Filled in two stages: `folders` before the rescan, because the checks need it, and the rest by
// Rescan once the registry holds the new entries.
struct ScanReport {
  ScanFolders folders;
  RegistrationSnapshot registered;
  std::vector<FileVerdict> files;  // with --verbose
  RegistrationSnapshot dropped;    // with --dry-run: registered now, not after a rescan
};

void PrintFolder(const char* label, const std::optional<std::string>& folder) {
  std::printf("%s = %s\n", label, folder ? folder->c_str() : "(not set)");
}

void PrintVerdicts(const std::vector<FileVerdict>& files) {
  std::printf("%s examined:\n", Counted(files.size(), "file", "files").c_str());
  Table table;
  for (const FileVerdict& file : files) {
    table.AddRow({file.registered ? "registered" : "skipped", file.path, file.reason});
  }
  table.Print("  ");
}

void PrintReport(const ScanReport& report, bool dryRun, bool verbose) {
  PrintFolder("ROOTDIR", report.folders.rootDir);
  // The trailing space pads the label to the seven characters of "ROOTDIR", so the equals signs
  // line up.
  PrintFolder("TopDir ", report.folders.topDir);
  if (dryRun) std::printf("Dry run: the registry is unchanged. A rescan would register:\n");
  PrintRegistrations(report.registered, dryRun ? "  " : "");
  if (dryRun) {
    std::printf("and drop what is registered now but was not found:\n");
    PrintRegistrations(report.dropped, "  ");
  }
  if (verbose) PrintVerdicts(report.files);
}

void WriteReport(const ScanReport& report, bool dryRun, bool verbose) {
  JsonWriter json;
  json.BeginObject()
      .StringMember("registry", RegistryFile())
      .BoolMember("dryRun", dryRun)
      .OptionalStringMember("rootDir", report.folders.rootDir)
      .OptionalStringMember("topDir", report.folders.topDir);
  WriteRegistrations(report.registered, json);
  if (dryRun) {
    // The dropped entries get an object of their own because WriteRegistrations uses the same
    // member names, "modules" and "classes", as the report itself.
    json.Key("dropped").BeginObject();
    WriteRegistrations(report.dropped, json);
    json.EndObject();
  }
  if (verbose) {
    json.Key("files").BeginArray();
    for (const FileVerdict& file : report.files) {
      json.BeginObject().StringMember("path", file.path).BoolMember("registered", file.registered);
      // A registered file has an empty reason, so the member is left out for it.
      if (!file.registered) json.StringMember("reason", file.reason);
      json.EndObject();
    }
    json.EndArray();
  }
  json.EndObject();
  // The document goes out in one piece, after the last object is closed.
  platform::WriteStandardOutput(json.Text());
}

// The folders the rescan would walk, read without creating a registry file.
ScanFolders FoldersToScan(const std::optional<std::string>& root) {
  ScanFolders folders;
  // With no registry file yet, the folders keep their unset defaults.
  if (RegistryExists()) folders = ReadScanFolders();
  // ROOTDIR is not written to the registry until Rescan, so the new folder is put in here. The
  // folder check then judges the folder that will be walked, not the one stored now.
  if (root) folders.rootDir = *root;
  return folders;
}

// The rescan itself, on whichever registry file is current.
int Rescan(const std::optional<std::string>& root, bool verbose, bool dryRun, ScanReport* report) {
  // Lasts until this function returns, which covers both the rescan and ExplainScan, since either
  // may load modules. The report is printed by the caller afterwards, so it reaches the real
  // standard output.
  const platform::StandardOutputDiversion diversion;  // the modules' own prints
  // In a dry run this is the copy, as the real registry is now.
  const RegistrationSnapshot before = dryRun ? ReadRegistrations() : RegistrationSnapshot{};
  if (root && !WriteRootDirectory(*root)) {
    return ReportFailure(kCommand, "cannot write ROOTDIR into " + RegistryInMessages());
  }
  const HRESULT result = RescanModules();
  if (FAILED(result)) return ReportFailure(kCommand, "RescanModules -> " + ResultText(result));
  report->registered = ReadRegistrations();
  report->dropped = Dropped(before, report->registered);
  // Comes last because it compares the files on disk with what the rescan has just registered.
  if (verbose) report->files = ExplainScan(report->folders.Set(), report->registered);
  return kExitSuccess;
}

int RunScan(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse(kCommand, args,
                       {{"--root", true}, {"--dry-run"}, {"--verbose"}, {"--json"}})) {
    return kExitUsage;
  }
  if (!arguments.operands().empty()) {
    return ReportUsageError(kCommand, "unexpected argument '" + arguments.operands()[0] + "'");
  }
  std::optional<std::string> root = arguments.Value("--root");
  // Made absolute once, here, so that the folder check, the stored ROOTDIR and the verbose walk
  // all use the same path.
  if (root) root = platform::AbsolutePath(*root);
  const bool dryRun = arguments.Has("--dry-run");
  const bool verbose = arguments.Has("--verbose");
  ScanReport report;
  // Declared in this function so that it outlives the rescan and the report; its destructor points
  // the library back at the real registry on every return below.
  RegistrySandbox sandbox;
  std::string reason;
  // Has to come before FoldersToScan, which reads whichever registry is current.
  if (dryRun && !sandbox.Enter(&reason)) {
    return ReportFailure(kCommand, reason + "; nothing was changed");
  }
  report.folders = FoldersToScan(root);
  // Must stay ahead of the rescan: with a missing folder the rescan would find no modules there
  // and drop their registrations.
  if (!CheckScanFolders(kCommand, report.folders)) return kExitFailure;
  // A dry run writes only to its own copy, so the real registry need not take writes.
  if (!dryRun && !RegistryTakesWrites(&reason)) {
    return ReportFailure(kCommand, reason + "; nothing was changed");
  }
  const int exitCode = Rescan(root, verbose, dryRun, &report);
  // Rescan has already reported the failure, and the half-filled report is not printed.
  if (exitCode != kExitSuccess) return exitCode;
  if (arguments.Has("--json")) {
    WriteReport(report, dryRun, verbose);
  } else {
    PrintReport(report, dryRun, verbose);
  }
  return kExitSuccess;
}

// RunScan is reached through the pointer handed over here. The usage text repeats the options
// given to Parse in RunScan, so a change to one needs the same change in the other.
const CommandRegistration registration{{
    "scan",
    "rebuild the registrations from the module folders and list them",
    "Usage: kivo scan [--root DIR] [--dry-run] [--verbose] [--json]\n"
    "\n"
    "Empties the module and class registrations, walks the folders named by\n"
    "HKEY_LOCAL_MACHINE\\Software\\Zentrova ROOTDIR and\n"
    "HKEY_LOCAL_MACHINE\\VUviv\\Attachments TopDir, registers every module DLL\n"
    "found there, and lists the modules (identifier, name, version, library\n"
    "path) and classes (identifier, name, version, serving module).\n"
    "\n"
    "The scan refuses, changing nothing, when ROOTDIR is unset or either folder\n"
    "is missing or not a folder (it would drop every registration), when DIR is\n"
    "a name the registry cannot hold (not UTF-8, or 260 characters or more), and\n"
    "when the registry file cannot be written.\n"
    "\n"
    "Options:\n"
    "  --root DIR   set ROOTDIR to DIR (made absolute) first\n"
    "  --dry-run    scan into a copy of the registry and list what a rescan would\n"
    "               register, and what registered now it would drop; the registry\n"
    "               is left as it is (modules are still loaded to ask them what\n"
    "               they serve)\n"
    "  --verbose    also list every file examined, and why each one skipped was\n"
    "               skipped: not a .dll file, no module entry in its bytes, cannot\n"
    "               be loaded (with the loader's message), its entry or\n"
    "               registration failed, or its code took a process down during\n"
    "               an earlier scan (skipped until the file changes)\n"
    "  --json       one JSON document: {\"registry\", \"dryRun\", \"rootDir\",\n"
    "               \"topDir\", \"modules\", \"classes\" (as kivo list --json),\n"
    "               \"dropped\": {\"modules\", \"classes\"} with --dry-run,\n"
    "               \"files\": [{\"path\", \"registered\", \"reason\"}] with --verbose}\n",
    RunScan,
}};

}  // namespace
}  // namespace kivo::tool
