// kivo scan: rebuild the registrations from the module directories, then list them.
#include <cstdio>
#include <cstring>
#include <string>

#include "Command.h"
#include "RegistrationListing.h"
#include "Registrations.h"
#include "ResultName.h"
#include "kivo/Kivo.h"
#include "kivo/UnicodeText.h"
#include "registry/RegistryLayout.h"

namespace kivo::tool {
namespace {

// --root DIR points "ROOTDIR" at DIR (made absolute) before the scan.
bool SetRootDirectory(const char* directory) {
  if (!WriteRootDirectory(directory)) {
    std::fprintf(stderr, "kivo scan: cannot write ROOTDIR\n");
    return false;
  }
  return true;
}

void PrintDirectory(const char* label, const char16_t* key, const char16_t* value) {
  auto directory = ReadTextValue(platform::HKEY_LOCAL_MACHINE, key, value);
  std::printf("%s = %s\n", label, directory ? ToUtf8(*directory).c_str() : "(not set)");
}

int RunScan(std::span<char*> args) {
  if (args.size() == 2 && std::strcmp(args[0], "--root") == 0) {
    if (!SetRootDirectory(args[1])) return 1;
  } else if (!args.empty()) {
    std::fprintf(stderr, "kivo scan: unexpected argument '%s' (see kivo scan --help)\n", args[0]);
    return 2;
  }
  PrintDirectory("ROOTDIR", kZentrovaKey, kRootDirValue);
  PrintDirectory("TopDir ", kAttachmentsKey, kTopDirValue);
  HRESULT result = RescanModules();
  if (FAILED(result)) {
    std::fprintf(stderr, "kivo scan: RescanModules -> %s\n", ResultText(result).c_str());
    return 1;
  }
  PrintRegistrations("");
  return 0;
}

const CommandRegistration registration{{
    "scan",
    "rescan the module directories and list what is registered",
    "usage: kivo scan [--root DIR]\n\n"
    "Empties the module and class registrations, walks the directories named\n"
    "by HKEY_LOCAL_MACHINE\\Software\\Zentrova ROOTDIR and\n"
    "HKEY_LOCAL_MACHINE\\VUviv\\Attachments TopDir, registers every module DLL\n"
    "found there, and lists the modules (identifier, name, version, library\n"
    "path) and classes (identifier, name, version, serving module).\n\n"
    "  --root DIR   set ROOTDIR to DIR first\n",
    RunScan,
}};

}  // namespace
}  // namespace kivo::tool
