// kivo create: create an object by CLSID and report the result.
#include <cstdio>
#include <optional>
#include <string_view>

#include "Command.h"
#include "ResultName.h"
#include "kivo/GuidText.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"

namespace kivo::tool {
namespace {

std::optional<GUID> ParseArgument(const char* what, const char* text) {
  std::optional<GUID> id = ParseGuid(std::string_view(text));
  if (!id)
    std::fprintf(stderr, "kivo create: '%s' is no %s (want {xxxxxxxx-xxxx-...})\n", text, what);
  return id;
}

int RunCreate(std::span<char*> args) {
  if (args.empty() || args.size() > 2) {
    std::fprintf(stderr, "usage: kivo create CLSID [IID]\n");
    return 2;
  }
  const std::optional<GUID> clsid = ParseArgument("CLSID", args[0]);
  const std::optional<GUID> iid = args.size() == 2 ? ParseArgument("IID", args[1]) : IID_IUnknown;
  if (!clsid || !iid) return 2;

  Ref<IHost> host;
  HRESULT result = GetHost(host.Put());
  if (FAILED(result)) {
    std::fprintf(stderr, "kivo create: no host (%s)\n", ResultText(result).c_str());
    return 1;
  }
  Ref<IUnknown> object;
  result = host->CreateInstance(*clsid, nullptr, *iid, object.PutVoid());
  const std::string line = "CreateInstance(" + GuidToString(*clsid) + ", " + GuidToString(*iid) +
                           ") -> " + ResultText(result);
  if (FAILED(result)) {
    std::fprintf(stderr, "kivo create: %s\n", line.c_str());
    return 1;
  }
  std::printf("%s\n", line.c_str());
  return 0;
}

const CommandRegistration registration{{
    "create",
    "create an object by CLSID and report the result",
    "usage: kivo create CLSID [IID]\n\n"
    "Creates an object of the class CLSID through the host, asking for the\n"
    "interface IID (IUnknown when omitted), and prints the result by name and\n"
    "value. The object is released again. Identifiers are GUID text, with or\n"
    "without braces. Exits with 1 when the creation fails.\n",
    RunCreate,
}};

}  // namespace
}  // namespace kivo::tool
