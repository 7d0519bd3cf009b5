// kivo version: the library's version numbers and text.
#include <cstdio>

#include "Command.h"
#include "kivo/Kivo.h"

namespace kivo::tool {
namespace {

int RunVersion(std::span<char*>) {
  IHost* host = nullptr;
  HRESULT result = GetHost(&host);
  if (FAILED(result)) {
    std::fprintf(stderr, "kivo: no host (0x%08X)\n", static_cast<unsigned>(result));
    return 1;
  }
  uint32_t major = 0, minor = 0, build = 0;
  result = host->GetVersion(&major, &minor, &build, nullptr);
  host->Release();
  if (FAILED(result)) {
    std::fprintf(stderr, "kivo: GetVersion failed (0x%08X)\n", static_cast<unsigned>(result));
    return 1;
  }
  std::printf("Kivo %u.%u.%u\n", major, minor, build);
  return 0;
}

const CommandRegistration registration{{
    "version",
    "print the library's version",
    "usage: kivo version\n\nPrints the version numbers the host reports.\n",
    RunVersion,
}};

}  // namespace
}  // namespace kivo::tool
