// The .reg importer: never crashes, writes all of a file or nothing, and what it
// wrote exports to text that imports back to the same registry.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Tooling/RegFile.h"

namespace {

using namespace kivo::platform;

constexpr std::string_view kSeed =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova]\n\"ROOTDIR\"=\"/opt\"\n\"v\"=dword:00000001\n\n"
    "[HKEY_CURRENT_USER\\Software\\Zentrova]\n\"DebugIP\"=\"127.0.0.1\"\n";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "reg import: %s\n", what);
  std::abort();
}

// Two registry files of this process, emptied for each input: switching
// between them reconnects, emptying keeps the file.
void UseEmptyRegistry(int which) {
  static const std::string folder = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string path = base + "/kivo-fuzz-" + std::to_string(getpid());
    std::filesystem::create_directories(path);
    return path;
  }();
  setenv("KIVO_REGISTRY", (folder + (which == 0 ? "/a.db" : "/b.db")).c_str(), 1);
  Registry& registry = Seam<Registry>::Get();
  RegistryStatus emptied = registry.Atomically([&] {
    for (RegistryKey root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
      char16_t name[kMaxValueNameLength + 1];
      for (uint32_t length = kMaxKeyNameLength + 1;
           registry.EnumKey(root, 0, name, &length) == kRegSuccess;
           length = kMaxKeyNameLength + 1) {
        if (registry.DeleteKey(root, name) != kRegSuccess) return kRegIoFailed;
      }
      for (uint32_t length = kMaxValueNameLength + 1;
           registry.EnumValue(root, 0, name, &length, nullptr, nullptr, nullptr) == kRegSuccess;
           length = kMaxValueNameLength + 1) {
        if (registry.DeleteValue(root, name) != kRegSuccess) return kRegIoFailed;
      }
    }
    return kRegSuccess;
  });
  if (emptied != kRegSuccess) Fail("the registry cannot be emptied");
}

std::string ExportAll() {
  std::string text;
  RegFileError error;
  if (!ExportRegFile(u"", &text, &error)) text = "<" + error.message + ">";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  UseEmptyRegistry(0);
  RegFileError error;
  if (!ImportRegFile(kSeed, &error)) Fail("the seed does not import");
  const std::string before = ExportAll();
  bool imported = ImportRegFile(input, &error);
  const std::string after = ExportAll();
  if (!imported) {
    if (after != before) Fail("a refused file changed the registry");
    if (error.message.empty()) Fail("a refusal without a reason");
    return 0;
  }
  // What export wrote must read back to the same registry. (Export may
  // refuse names that text cannot hold.)
  if (after.front() == '<') return 0;
  UseEmptyRegistry(1);
  if (!ImportRegFile(after, &error)) Fail("exported text does not import");
  if (ExportAll() != after) Fail("the round trip changed the registry");
  return 0;
}
