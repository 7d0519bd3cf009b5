// kivo create: create an object by CLSID and report the result.
#include <cstdio>
#include <optional>
#include <string_view>

#include "Arguments.h"
#include "Command.h"
#include "Json.h"
#include "Messages.h"
#include "ResultName.h"
#include "Tooling/StandardOutput.h"
#include "Tooling/StandardOutputDiversion.h"
#include "kivo/GuidText.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"

namespace kivo::tool {
namespace {

// Runs the create subcommand. RunCreate checks the arguments, turns the operands into GUIDs, lets
// CreateOnce make and drop the object, and reports the HRESULT as a text line or, with --json,
// through WriteResult. The exit code separates bad arguments (2) from a missing host or a failed
// creation (1). The static registration object adds the command to the tool.
constexpr const char* kCommand = "create";

std::optional<GUID> ParseArgument(const char* what, const std::string& text) {
  std::optional<GUID> id = ParseGuid(std::string_view(text));
  if (!id) {
    ReportUsageError(kCommand, "'" + text + "' is no " + what +
                                   " (want {xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx})");
  }
  return id;
}

void WriteResult(const GUID& clsid, const GUID& iid, HRESULT result) {
  char value[16];
  // The text takes 11 bytes with its terminator, such as 0x80004002 for E_NOINTERFACE. HRESULT is
  // signed, so the cast gives %X the unsigned argument it expects.
  std::snprintf(value, sizeof value, "0x%08X", static_cast<unsigned>(result));
  // A null name becomes a JSON null, so the "name" key is present either way.
  const char* name = ResultName(result);
  JsonWriter json;
  json.BeginObject()
      .StringMember("clsid", GuidToString(clsid))
      .StringMember("iid", GuidToString(iid))
      .StringMember("result", value)
      .OptionalStringMember("name", name ? std::optional<std::string>(name) : std::nullopt)
      .BoolMember("succeeded", SUCCEEDED(result))
      .EndObject();
  platform::WriteStandardOutput(json.Text());
}

// Creates the object and releases it again, the module's own prints sent
// to standard error; `hostMissing` tells a failed GetHost.
HRESULT CreateOnce(const GUID& clsid, const GUID& iid, bool* hostMissing) {
  // Declared first and so destroyed last: the object and the host reference are released while
  // output is still diverted, which keeps prints from the module's cleanup out of the result.
  const platform::StandardOutputDiversion diversion;
  Ref<IHost> host;
  const HRESULT acquired = GetHost(host.Put());
  *hostMissing = FAILED(acquired);
  if (*hostMissing) return acquired;
  Ref<IUnknown> object;
  return host->CreateInstance(clsid, nullptr, iid, object.PutVoid());
}

int RunCreate(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse(kCommand, args, {{"--json"}})) return kExitUsage;
  const std::vector<std::string>& operands = arguments.operands();
  if (operands.empty() || operands.size() > 2) {
    return ReportUsageError(kCommand, "want CLSID [IID]");
  }
  // Both operands are parsed before either is tested, so two bad identifiers give two messages in
  // one run.
  const std::optional<GUID> clsid = ParseArgument("CLSID", operands[0]);
  const std::optional<GUID> iid =
      operands.size() == 2 ? ParseArgument("IID", operands[1]) : IID_IUnknown;
  if (!clsid || !iid) return kExitUsage;

  bool hostMissing = false;
  const HRESULT result = CreateOnce(*clsid, *iid, &hostMissing);
  // The result is GetHost's here, not that of a creation, so it is reported as a plain failure
  // even with --json.
  if (hostMissing) return ReportFailure(kCommand, "no host (" + ResultText(result) + ")");
  if (arguments.Has("--json")) {
    WriteResult(*clsid, *iid, result);
    return SUCCEEDED(result) ? kExitSuccess : kExitFailure;
  }
  const std::string line = "CreateInstance(" + GuidToString(*clsid) + ", " + GuidToString(*iid) +
                           ") -> " + ResultText(result);
  if (FAILED(result)) return ReportFailure(kCommand, line);
  std::printf("%s\n", line.c_str());
  return kExitSuccess;
}

const CommandRegistration registration{{
    "create",
    "create an object by CLSID and report the result",
    "Usage: kivo create [--json] CLSID [IID]\n"
    "\n"
    "Creates an object of the class CLSID through the host, asking for the\n"
    "interface IID (IUnknown when omitted), and prints the result by name and\n"
    "value. The object is released again. Identifiers are GUID text, with or\n"
    "without braces. Exits with 1 when the creation fails.\n"
    "\n"
    "A class the registry does not know makes the host rescan the module folders\n"
    "once (as kivo scan does) and try again. That rescan rebuilds every\n"
    "registration from ROOTDIR and TopDir, so modules registered from elsewhere\n"
    "(kivo register) are dropped.\n"
    "\n"
    "Options:\n"
    "  --json   one JSON document: {\"clsid\", \"iid\", \"result\", \"name\",\n"
    "           \"succeeded\"}\n",
    RunCreate,
}};

}  // namespace
}  // namespace kivo::tool
