// kivo version: the tool's version and the library's.
#include <cstdio>

#include "Arguments.h"
#include "Command.h"
#include "Messages.h"
#include "ResultName.h"
#include "kivo/ComPtr.h"
#include "kivo/Kivo.h"
#include "kivo/StringConvert.h"

namespace kivo::tool {
namespace {

// Prints the tool's own version before it asks for the host, so that line still appears when the
// library can't be reached and the command then fails. Options and operands are refused first,
// with nothing printed to standard output by this function.
int RunVersion(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse("version", args, {})) return kExitUsage;
  if (!arguments.operands().empty()) {
    return ReportUsageError("version", "unexpected argument '" + arguments.operands()[0] + "'");
  }
  std::printf("kivo %s\n", KIVO_TOOL_VERSION);
  Ref<IHost> host;
  HRESULT result = GetHost(host.Put());
  if (FAILED(result)) return ReportFailure("version", "no host (" + ResultText(result) + ")");
  uint32_t major = 0, minor = 0, build = 0;
  Ref<IString> text;
  result = host->GetVersion(&major, &minor, &build, text.Put());
  if (FAILED(result)) return ReportFailure("version", "GetVersion -> " + ResultText(result));
  // With numbers 1, 2, 3 and text "beta" this prints "Kivo library 1.2.3, beta"; with a null text
  // both trailing strings are empty and the line ends after 1.2.3. The temporary from ToUtf8 lives
  // until printf returns, so its c_str() stays valid.
  std::printf("Kivo library %u.%u.%u%s%s\n", major, minor, build, text ? ", " : "",
              text ? ToUtf8(text.Get()).c_str() : "");
  return kExitSuccess;
}

const CommandRegistration registration{{
    "version",
    "print the tool's and the library's versions",
    "Usage: kivo version\n"
    "       kivo --version\n"
    "\n"
    "Prints the tool's version, then the version numbers and text the library's\n"
    "host reports.\n",
    RunVersion,
}};

}  // namespace
}  // namespace kivo::tool
