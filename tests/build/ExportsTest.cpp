// libKivo.so exports exactly the library's eight functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {

// Lists the library's dynamic symbols through nm and compares the whole set of names with a fixed
// list, so a missing export fails the test just as an extra one does.
std::set<std::string> DefinedDynamicSymbols(const std::string& library) {
  std::set<std::string> names;
  std::string command = "nm -D --defined-only " + library;
  FILE* pipe = popen(command.c_str(), "r");
  // The empty set differs from the expected names, so a failed popen still fails the test.
  if (pipe == nullptr) return names;
  char line[512];
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    char address[64], type[8], name[400];
    // Each width leaves one byte of its buffer for the NUL; lines with fewer than three fields are
    // skipped.
    if (std::sscanf(line, "%63s %7s %399s", address, type, name) == 3) names.insert(name);
  }
  pclose(pipe);
  return names;
}

TEST(Exports, LibraryExportsExactlyTheEightFunctions) {
  std::set<std::string> symbols = DefinedDynamicSymbols(KIVO_LIBRARY_PATH);
  // The version script's node is recorded as an absolute symbol; it is not code.
  std::erase_if(symbols, [](const std::string& name) { return name.rfind("VERS_", 0) == 0; });
  const std::set<std::string> expected = {"DllCanUnloadNow",   "DllGetClassObject",   "DllMain",
                                          "DllRegisterServer", "DllUnregisterServer", "GetHost",
                                          "ModuleRegisterMe",  "RescanModules"};
  EXPECT_EQ(symbols, expected);
}

}  // namespace
