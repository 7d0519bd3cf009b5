// kivo guid: a new random identifier for a class or an interface.
#include <cstdio>

#include "Arguments.h"
#include "Command.h"
#include "Messages.h"
#include "Tooling/RandomBytes.h"
#include "kivo/GuidText.h"

namespace kivo::tool {
namespace {

// Random but for the version (4) and variant (10xx) bits that mark it as
// a random identifier.
bool NewRandomGuid(GUID* id) {
  if (!platform::FillRandomBytes(id, sizeof *id)) return false;
  // Keeps the low 12 bits and puts the version in the top four: 0xABCD becomes 0x4BCD.
  id->Data3 = static_cast<uint16_t>((id->Data3 & 0x0FFF) | 0x4000);
  // Keeps the low six bits and sets the top two to 10, so 0xFF becomes 0xBF and 0x12 becomes 0x92.
  id->Data4[0] = static_cast<uint8_t>((id->Data4[0] & 0x3F) | 0x80);
  return true;
}

void PrintInitializer(const GUID& id) {
  // Data1 can be an unsigned long, depending on the platform, so it is cast to the type %X takes.
  // The brace left open at the end starts the Data4 array.
  std::printf("{0x%08X, 0x%04X, 0x%04X, {", static_cast<unsigned>(id.Data1), id.Data2, id.Data3);
  for (size_t i = 0; i < sizeof id.Data4; ++i) {
    std::printf("%s0x%02X", i == 0 ? "" : ", ", id.Data4[i]);
  }
  // Closes the Data4 array and then the whole initializer.
  std::printf("}}\n");
}

int RunGuid(std::span<char*> args) {
  Arguments arguments;
  if (!arguments.Parse("guid", args, {{"--c"}})) return kExitUsage;
  if (!arguments.operands().empty()) {
    return ReportUsageError("guid", "unexpected argument '" + arguments.operands()[0] + "'");
  }
  GUID id{};
  // Nothing has been printed yet, so a failure leaves standard output empty and a script cannot
  // pick up an all-zero identifier.
  if (!NewRandomGuid(&id)) return ReportFailure("guid", "the system gave no random bytes");
  std::printf("%s\n", GuidToString(id).c_str());
  if (arguments.Has("--c")) PrintInitializer(id);
  return kExitSuccess;
}

const CommandRegistration registration{{
    "guid",
    "make a new random identifier for a class or an interface",
    "Usage: kivo guid [--c]\n"
    "\n"
    "Prints a new identifier made of the system's random bytes (a version 4\n"
    "GUID) as registry text, {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}, the form\n"
    "kivo::Guid(\"...\") takes and kivo create reads.\n"
    "\n"
    "Options:\n"
    "  --c   also print it as a C and C++ initializer on a second line:\n"
    "        {0xXXXXXXXX, 0xXXXX, 0xXXXX, {0xXX, 0xXX, 0xXX, 0xXX, 0xXX, 0xXX, 0xXX, 0xXX}}\n",
    RunGuid,
}};

}  // namespace
}  // namespace kivo::tool
