// The tool's messages name the registry they are about: with $KIVO_REGISTRY
// unset that is the system's own, which has no file to name, and its help
// names none.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

struct Case {
  const char* what;
  std::vector<std::string> args;
  bool systemRoots;  // $KIVO_REGISTRY unset for the tool
  std::string said;
};

TEST(RegistryInMessages, AMissingKeyNamesTheRegistryItWasLookedIn) {
  const TempRegistry registry;
  const std::string apart = "the registry " + Utf8(registry.file());
  const std::string key = "HKEY_CURRENT_USER\\Software\\Kivo no such key";
  const std::vector<Case> cases = {
      {"query, system", {"reg", "query", key}, true, "in the system registry\n"},
      {"query, kept apart", {"reg", "query", key}, false, "in " + apart + "\n"},
      {"export, system", {"reg", "export", key}, true, "from the system registry: "},
      {"export, kept apart", {"reg", "export", key}, false, "from " + apart + ": "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramOptions options;
    if (c.systemRoots) options.environment.emplace_back("KIVO_REGISTRY", std::nullopt);
    const ProgramRun run = RunProgram(KIVO_TOOL, c.args, options);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

// The general help tells where the registry is: no file here.
TEST(RegistryInMessages, TheHelpTellsTheRegistryIsTheSystems) {
  const ProgramRun help = RunProgram(KIVO_TOOL, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("The registry is the system's"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find("registry.db"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace kivo::test
