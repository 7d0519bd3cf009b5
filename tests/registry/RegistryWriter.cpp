// A process of its own on the registry $KIVO_REGISTRY names, for the tests
// of processes sharing one:
//   dwords KEY COUNT GO    once the file GO exists, "valueI"=I for I below COUNT
//   strings KEY            "valueI"="valueI" for ever, printing I once written
//   recreate TREE KEY      deletes TREE, then writes "generation"=2 in KEY
//   expect KEY NAME VALUE  exits 0 when the value NAME in KEY is VALUE
// Keys lie below HKEY_LOCAL_MACHINE. Exits 1 when the registry fails, 2 on
// wrong arguments.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "NumberedValue.h"
#include "WaitFor.h"
#include "kivo/HResult.h"
#include "registry/KeyDeletion.h"
#include "registry/RegistryValues.h"

namespace kivo::test {
namespace {

using platform::HKEY_LOCAL_MACHINE;

int WriteCounted(const std::u16string& key, int count, const std::filesystem::path& go) {
  if (!WaitFor([&] { return std::filesystem::exists(go); })) return 2;
  for (int i = 0; i < count; ++i) {
    if (FAILED(WriteDwordValue(HKEY_LOCAL_MACHINE, {key.c_str(), NumberedValue(i).c_str()},
                               static_cast<uint32_t>(i)))) {
      return 1;
    }
  }
  return 0;
}

int WriteForEver(const std::u16string& key) {
  for (int i = 0;; ++i) {
    const std::u16string name = NumberedValue(i);
    if (FAILED(WriteStringValue(HKEY_LOCAL_MACHINE, {key.c_str(), name.c_str()}, name.c_str()))) {
      return 1;
    }
    std::printf("%d\n", i);
    std::fflush(stdout);
  }
}

int Recreate(const std::u16string& tree, const std::u16string& key) {
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {tree.c_str()});
  return SUCCEEDED(WriteDwordValue(HKEY_LOCAL_MACHINE, {key.c_str(), u"generation"}, 2)) ? 0 : 1;
}

int Expect(const std::u16string& key, const std::u16string& name, uint32_t expected) {
  uint32_t value = 0;
  if (FAILED(ReadDwordValue(HKEY_LOCAL_MACHINE, {key.c_str(), name.c_str()}, &value))) return 1;
  return value == expected ? 0 : 3;
}

std::u16string Wide(const char* text) {
  const std::string narrow = text;
  return std::u16string(narrow.begin(), narrow.end());
}

}  // namespace
}  // namespace kivo::test

int main(int argc, char** argv) {
  using namespace kivo::test;
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "dwords" && argc == 5) {
    return WriteCounted(Wide(argv[2]), std::atoi(argv[3]), argv[4]);
  }
  if (command == "strings" && argc == 3) return WriteForEver(Wide(argv[2]));
  if (command == "recreate" && argc == 4) return Recreate(Wide(argv[2]), Wide(argv[3]));
  if (command == "expect" && argc == 5) {
    return Expect(Wide(argv[2]), Wide(argv[3]), static_cast<uint32_t>(std::atoi(argv[4])));
  }
  return 2;
}
