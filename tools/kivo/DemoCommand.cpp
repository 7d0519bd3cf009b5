// kivo demo: a guided tour of the library on the example modules: scan,
// objects by CLSID, strings, dates, tracing and the missing-class alert.
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "Arguments.h"
#include "Command.h"
#include "DemoRegistry.h"
#include "ExampleModuleFolder.h"
#include "Messages.h"
#include "Platform/Environment.h"
#include "Platform/Files.h"
#include "RegistrationListing.h"
#include "RegistryWriteCheck.h"
#include "ResultName.h"
#include "ScanFolders.h"
#include "ToolName.h"
#include "Tooling/ShellText.h"
#include "adder/Adder.h"
#include "counter/Counter.h"
#include "greeter/Greeter.h"
#include "kivo/GuidText.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"

namespace kivo::tool {
namespace {

// Runs the guided tour. RunDemo settles the registry file and the module folder first, then gets
// the host, writes the settings, scans, and passes the host through one function per numbered
// section. The scan's counts feed the text that UseStrings formats, and that same string is later
// traced. Most steps go through Check, which prints a failure and lets the tour go on. One greeter
// is held from the second section to the end, because the missing-class section needs its module
// loaded.
constexpr const char* kCommand = "demo";

bool ParseOptions(std::span<char*> args, DemoOptions* options) {
  Arguments arguments;
  // The three options that are marked true take a value; Parse has already printed the usage error
  // when it returns false.
  if (!arguments.Parse(kCommand, args,
                       {{"--modules", true}, {"--registry", true}, {"--debug-ip", true}})) {
    return false;
  }
  if (!arguments.operands().empty()) {
    ReportUsageError(kCommand, "unexpected argument '" + arguments.operands()[0] + "'");
    return false;
  }
  // An option that was not given stays nullopt, which ChooseModules and DemoRegistry read as a
  // request for their defaults.
  options->modules = arguments.Value("--modules");
  options->registry = arguments.Value("--registry");
  options->debugIp = arguments.Value("--debug-ip");
  return true;
}

// The folder to scan: --modules, else the ROOTDIR a registry of the user's
// already names, else the example modules that ship beside the tool. False
// after saying what to pass when there is none.
bool ChooseModules(const DemoRegistry& registry, DemoOptions* options) {
  if (options->modules) {
    if (!CheckFolder(kCommand, "--modules", *options->modules)) return false;
    // Configure writes this path to ROOTDIR, so it is made absolute to keep its meaning when
    // another working folder is current.
    options->modules = platform::AbsolutePath(*options->modules);
    return true;
  }
  // options->modules stays empty on this path, which makes Configure leave the existing ROOTDIR
  // untouched. A temporary registry is passed over, since it holds no choice of the user's.
  if (const ScanFolders folders = ReadScanFolders(); !registry.temporary() && folders.rootDir) {
    return CheckScanFolders(kCommand, folders);
  }
  options->modules = FindExampleModuleFolder();
  if (options->modules) return true;
  std::string looked;
  for (const std::string& candidate : ExampleModuleCandidates()) looked += "\n  " + candidate;
  ReportFailure(kCommand, "found no example modules beside the tool; looked in:" + looked +
                              "\nPass --modules DIR, the folder of the built example modules "
                              "(build/default/examples/modules in a build tree)");
  return false;
}

// Prints a failed step and says whether it succeeded, so that each section
// goes on as far as the library allows.
bool Check(const char* what, HRESULT result) {
  // Callers join these checks with && or, negated, with ||, so a later call runs only after the
  // earlier one succeeded and its out pointer may be used.
  if (SUCCEEDED(result)) return true;
  std::printf("  %s -> %s\n", what, ResultText(result).c_str());
  return false;
}

std::string Quoted(IString* text) { return "\"" + ToUtf8(text) + "\""; }

std::string Width(IString* text) {
  // The flag starts at 0 and is read only after GetBuffer succeeds; a failure gives "?" rather
  // than a guessed width.
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  if (FAILED(text->GetBuffer(&buffer, &isWide))) return "?";
  return isWide != 0 ? "16-bit" : "8-bit";
}

void Heading(const char* title) { std::printf("\n%s\n", title); }

struct ScanSummary {
  uint32_t milliseconds = 0;
  RegistrationSnapshot registered;
};

// Scans ROOTDIR and lists what the modules registered.
ScanSummary ScanModules(IHost* host) {
  Heading("1. Module discovery");
  const uint32_t start = host->GetTicks();
  const HRESULT result = RescanModules();
  // Unsigned subtraction stays right when the tick counter wraps during the scan: a start of
  // 0xFFFFFFF0 and an end of 0x10 give 0x20, or 32 ms.
  const uint32_t elapsed = host->GetTicks() - start;
  std::printf("  RescanModules() -> %s\n", ResultText(result).c_str());
  // The registrations are read even after a failed rescan, so the list shows what the registry
  // holds; RunDemo stops the tour if it names no modules.
  ScanSummary summary{elapsed, ReadRegistrations()};
  PrintRegistrations(summary.registered, "  ");
  return summary;
}

// The greeter is moved into `keep` at the end whether or not the calls worked, so the caller
// decides how long the object lives. Letting it go here would also end its hold on the module.
void UseGreeter(IHost* host, const char* label, const GUID& clsid, Ref<IGreeter>* keep) {
  Ref<IGreeter> greeter;
  Ref<IString> greeting;
  if (Check(label, CreateInstance(host, clsid, &greeter)) &&
      Check("Greet", greeter->Greet(u"Kivo", greeting.Put()))) {
    std::printf("  %-17s Greet(\"Kivo\") -> %s\n", label, Quoted(greeting.Get()).c_str());
  }
  *keep = std::move(greeter);
}

void UseCounter(IHost* host) {
  Ref<IClassFactory> factory;
  Ref<ICounter> first, second;
  // Creates through the class object instead of the host's CreateInstance: one factory makes both
  // counters. The || chain stops at the first failure, before a missing factory or counter could
  // be called.
  if (!Check("Ticket counter: GetClassObject",
             host->GetClassObject(CLSID_TicketCounter, IID_IClassFactory, factory.PutVoid())) ||
      !Check("IClassFactory::CreateInstance",
             factory->CreateInstance(nullptr, IID_ICounter, first.PutVoid())) ||
      !Check("IClassFactory::CreateInstance",
             factory->CreateInstance(nullptr, IID_ICounter, second.PutVoid()))) {
    return;
  }
  // `a` and `b` are successive tickets of the first counter, while `c` is the first ticket of the
  // second, so the line shows whether the two count separately.
  uint32_t a = 0, b = 0, c = 0;
  first->Next(&a);
  first->Next(&b);
  second->Next(&c);
  std::printf("  %-17s from its class object: tickets %u, %u; a second counter starts at %u\n",
              "Ticket counter", a, b, c);
}

void UseAdder(IHost* host) {
  Ref<IAdder> adder;
  int32_t sum = 0;
  if (Check("Adder", CreateInstance(host, CLSID_Adder, &adder)) &&
      Check("Add", adder->Add(40, 2, &sum))) {
    std::printf("  %-17s (a module written in C) Add(40, 2) -> %d\n", "Adder", sum);
  }
}

// Creates an object of each example class by its CLSID. The greeter stays
// held so that its module is loaded for the missing-class report.
void CreateObjects(IHost* host, Ref<IGreeter>* keep) {
  Heading("2. Objects by CLSID");
  // Released when this function returns, unlike the English greeter, which the caller keeps
  // through `keep`.
  Ref<IGreeter> finnish;
  UseGreeter(host, "English greeter", CLSID_EnglishGreeter, keep);
  UseGreeter(host, "Finnish greeter", CLSID_FinnishGreeter, &finnish);
  UseCounter(host);
  UseAdder(host);
}

// One edit step: runs it and shows the text after it.
void Edit(IString* text, const char* what, HRESULT result) {
  // The edit itself was the argument for `result`, so it has already run when this body starts and
  // Quoted reads the changed text. A failed edit prints its result instead of the text.
  if (Check(what, result)) std::printf("  %-30s %s\n", what, Quoted(text).c_str());
}

// Format and the edit operations; returns the summary line for tracing.
Ref<IString> UseStrings(IHost* host, const ScanSummary& scan) {
  Heading("3. Strings");
  Ref<IString> summary;
  // Returns an empty reference when the string cannot be made; Trace tests for that before it uses
  // the summary.
  if (!Check("CreateNarrowString", host->CreateNarrowString("", summary.Put()))) return summary;
  // Format takes its arguments as an array of pointer-sized integers, one for each conversion and
  // in the same order. The braces would reject a narrowing conversion, but these unsigned values
  // fit.
  const uintptr_t summaryArgs[] = {scan.registered.modules.size(), scan.registered.classes.size(),
                                   scan.milliseconds};
  if (Check("Format", summary->Format(u"%u modules, %u classes, scanned in %u ms", summaryArgs))) {
    std::printf("  Format(\"%%u modules, %%u classes, scanned in %%u ms\")\n    -> %s\n",
                Quoted(summary.Get()).c_str());
  }
  Ref<IString> fields;
  // String arguments travel as addresses: %s gets 8-bit text and %S 16-bit text here, so swapping
  // the two would misread the buffer. By the printf rules, "right" in %6s gives " right", 0xC0FFEE
  // in %08X gives 00C0FFEE and 42 in %05d gives 00042. U+263A does not fit in 8 bits, which is why
  // the storage width is printed as well.
  const uintptr_t fieldArgs[] = {reinterpret_cast<uintptr_t>("left"),
                                 reinterpret_cast<uintptr_t>("right"),
                                 0xC0FFEEu,
                                 42,
                                 'K',
                                 reinterpret_cast<uintptr_t>(u"\u263A")};
  if (Check("CreateNarrowString", host->CreateNarrowString("", fields.Put())) &&
      Check("Format", fields->Format(u"[%-6s][%6s][%08X][%05d][%c][%S]", fieldArgs))) {
    std::printf("  Format(\"[%%-6s][%%6s][%%08X][%%05d][%%c][%%S]\")\n    -> %s, %s storage\n",
                Quoted(fields.Get()).c_str(), Width(fields.Get()).c_str());
  }

  Ref<IString> text;
  // Each edit below works on the text the one before it left, so the positions depend on their
  // order. The text grows from "strings" to "strings are counted" and then to "Kivo strings are
  // counted".
  if (!Check("CreateNarrowString", host->CreateNarrowString("strings", text.Put()))) {
    return summary;
  }
  std::printf("  %-30s %s\n", "start", Quoted(text.Get()).c_str());
  Edit(text.Get(), "AppendText(\" are counted\")",
       text->AppendText(" are counted", 0, IString::kToEnd, 0));
  Edit(text.Get(), "InsertText(0, \"Kivo \")", text->InsertText(0, "Kivo ", 0, IString::kToEnd, 0));
  uint32_t at = 0;
  // A successful call can still leave kToEnd in `at`, which is no position to replace at. In "Kivo
  // strings are counted" the word starts at 17, and the 7 passed to ReplaceText is its length.
  if (Check("FindText(\"counted\")", text->FindText("counted", 0, IString::kToEnd, 0, &at)) &&
      at != IString::kToEnd) {
    std::printf("  %-30s %u\n", "FindText(\"counted\")", at);
    Edit(text.Get(), "ReplaceText(at, 7, \"shared\")",
         text->ReplaceText(at, 7, "shared", 0, IString::kToEnd, 0));
  }
  Edit(text.Get(), "ChangeCase(upper)", text->ChangeCase(1));
  // Removes "KIVO " with its space, leaving "STRINGS ARE SHARED"; index 7 in the next step is then
  // the space after "STRINGS".
  Edit(text.Get(), "Remove(0, 5)", text->Remove(0, 5));
  // The text began as a narrow string, and U+263A needs more than 8 bits, so this step shows what
  // a wide character does to the storage.
  if (Check("SetChar(7, U+263A)", text->SetChar(7, 0x263A))) {
    std::printf("  %-30s %s, now %s storage\n", "SetChar(7, U+263A)", Quoted(text.Get()).c_str(),
                Width(text.Get()).c_str());
  }
  return summary;
}

void ShowDate(const char* label, IDate* date) {
  static constexpr const char* kWeekdays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                              "Thursday", "Friday", "Saturday"};
  uint32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, millisecond = 0;
  uint32_t weekday = 0, dayOfYear = 0;
  // The chain leaves before printing if one of the four queries fails, so a date is never shown
  // with some fields still at zero.
  if (!Check("GetDate", date->GetDate(&year, &month, &day)) ||
      !Check("GetTime", date->GetTime(&hour, &minute, &second, &millisecond)) ||
      !Check("GetDayOfWeek", date->GetDayOfWeek(&weekday)) ||
      !Check("GetDayOfYear", date->GetDayOfYear(&dayOfYear))) {
    return;
  }
  // The weekday counts from Sunday as 0, as in the table; a value of 7 or more prints "?" instead
  // of reading past its end.
  std::printf("  %-10s %-9s %04u-%02u-%02u %02u:%02u:%02u.%03u, day %u of the year\n", label,
              weekday < 7 ? kWeekdays[weekday] : "?", year, month, day, hour, minute, second,
              millisecond, dayOfYear);
}

void UseDates(IHost* host) {
  Heading("4. Dates");
  const auto zone = platform::EnvironmentVariable("TZ");
  std::printf("  time zone: %s\n", zone ? zone->c_str() : "the system's ($TZ unset)");
  Ref<IDate> local;
  if (!Check("CreateCurrentDate", host->CreateCurrentDate(local.Put()))) return;
  ShowDate("local", local.Get());
  Ref<IDate> universal;
  // The conversion works in place, so it is done on a clone and `local` keeps its own time. Both
  // lines therefore describe the same moment.
  if (Check("Clone", local->Clone(universal.Put())) &&
      Check("ToUniversalTime", universal->ToUniversalTime())) {
    ShowDate("universal", universal.Get());
  }
}

void Trace(IHost* host, IString* summary) {
  Heading("5. Tracing");
  std::printf(
      "  TraceText and TraceString write to the debugger output (stderr, or the file\n"
      "  $KIVO_DEBUG_LOG names) and, when `kivo listen` runs at DebugIP, to the network:\n");
  // Standard output may be buffered while the trace goes to stderr. Flushing first keeps the
  // explanation above the trace when both reach the same terminal.
  std::fflush(stdout);
  host->TraceText("kivo demo: hello from the demo");
  if (summary != nullptr) host->TraceString(summary);
  std::fflush(stderr);
}

// A class the greeter module names but no module serves: creation fails for
// good and the host shows the class's declared name in an alert.
void MissingClass(IHost* host) {
  Heading("6. A missing class");
  std::printf("  CreateInstance(%s), declared by the greeter module, served by none:\n",
              GuidToString(CLSID_FarewellGreeter).c_str());
  std::printf(
      "  the host echoes the alert to the debugger output, then shows it with its\n"
      "  caption on the alert stream (stderr, or the file $KIVO_ALERT_LOG names):\n");
  // The alert can appear on stderr during the call below, so the text that announces it has to be
  // flushed before.
  std::fflush(stdout);
  Ref<IUnknown> object;
  const HRESULT result =
      host->CreateInstance(CLSID_FarewellGreeter, nullptr, IID_IUnknown, object.PutVoid());
  std::fflush(stderr);
  std::printf("  CreateInstance -> %s\n", ResultText(result).c_str());
}

int RunDemo(std::span<char*> args) {
  DemoOptions options;
  if (!ParseOptions(args, &options)) return kExitUsage;
  // Declared before the host, so it is destroyed after it: the host reference is released before
  // the destructor restores DebugIP or removes the temporary folder. Early returns from here on
  // clean up the same way.
  DemoRegistry registry;
  std::string reason;
  if (!registry.Choose(options, &reason)) return ReportFailure(kCommand, reason);
  // Has to follow Choose, because ReadScanFolders should see the registry that KIVO_REGISTRY now
  // names, and temporary() has no answer until then.
  if (!ChooseModules(registry, &options)) return kExitFailure;
  if (!RegistryTakesWrites(&reason)) return ReportFailure(kCommand, reason);

  Ref<IHost> host;
  const HRESULT acquired = GetHost(host.Put());
  if (FAILED(acquired)) {
    std::fprintf(stderr, "kivo demo: GetHost failed (%s)\n", ResultText(acquired).c_str());
    return 1;
  }
  uint32_t major = 0, minor = 0, build = 0;
  Ref<IString> version;
  if (Check("GetVersion", host->GetVersion(&major, &minor, &build, version.Put()))) {
    std::printf("Kivo demo: host %u.%u.%u, %s\n", major, minor, build,
                Quoted(version.Get()).c_str());
  }
  // Has to come before the scan, which searches the ROOTDIR written here.
  registry.Configure(options);

  const ScanSummary scan = ScanModules(host.Get());
  if (scan.registered.modules.empty()) {
    return ReportFailure(kCommand,
                         "no modules were registered, so there is nothing to show; pass "
                         "--modules DIR, the folder of the built example modules");
  }
  // Holds the English greeter until the Reset below. Dropping it earlier could let its module
  // unload before MissingClass asks for the class name it declares.
  Ref<IGreeter> greeter;
  CreateObjects(host.Get(), &greeter);
  const Ref<IString> summary = UseStrings(host.Get(), scan);
  UseDates(host.Get());
  Trace(host.Get(), summary.Get());
  MissingClass(host.Get());

  // Every module marked itself unused when its last object went; this pass
  // releases and unloads them (the host's end does not).
  greeter.Reset();
  const uint32_t stillLoaded = host->FreeUnusedModules();
  std::printf("\nObjects released; FreeUnusedModules() -> %s still loaded.\n",
              Counted(stillLoaded, "module", "modules").c_str());
  const std::string tool = ToolCommandName();
  // A temporary registry is gone once the demo ends, so the command for listing it is offered only
  // for a file that remains.
  if (!registry.temporary()) {
    std::printf("What the scan registered: %s\n",
                platform::WithVariable("KIVO_REGISTRY", registry.file(), tool + " list").c_str());
  }
  std::printf("Done. Look around with `%s --help`; the README explains each part.\n", tool.c_str());
  return kExitSuccess;
}

// The constructor registers the command during static initialization, and RunDemo is stored as a
// plain function pointer, so it can carry no state of its own.
const CommandRegistration registration{{
    "demo",
    "a guided tour: scan the example modules, create objects, strings, dates, tracing",
    "Usage: kivo demo [--modules DIR] [--registry FILE] [--debug-ip ADDR]\n"
    "\n"
    "Points \"ROOTDIR\" at DIR (the built example modules), runs RescanModules and\n"
    "lists the modules and classes found, creates an object of each example class\n"
    "by its CLSID and calls it, builds text with Format and the edit operations,\n"
    "shows today's date in local and universal time, traces, and ends with the\n"
    "alert for a class that a module declares but no module serves.\n"
    "\n"
    "Options:\n"
    "  --modules DIR     the folder to scan (default: the ROOTDIR of a registry of\n"
    "                    your own, else the example modules beside the tool: the\n"
    "                    installed lib/kivo/examples, or the build tree's\n"
    "                    examples/modules)\n"
    "  --registry FILE   the registry file to use (default: $KIVO_REGISTRY, else a\n"
    "                    temporary file removed at the end; never your own registry\n"
    "                    unless you name it)\n"
    "  --debug-ip ADDR   the listener address written as \"DebugIP\" (default 127.0.0.1\n"
    "                    in a registry of the demo's own); run `kivo listen` to see the\n"
    "                    traces arrive. A registry you named gets its DebugIP back as\n"
    "                    it was when the demo ends\n"
    "\n"
    "`cmake --workflow --preset demo` runs it on the build's example modules with the\n"
    "registry file build/default/demo/registry.db.\n",
    RunDemo,
}};

}  // namespace
}  // namespace kivo::tool
