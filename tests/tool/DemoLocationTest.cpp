// kivo demo without arguments finds the example modules that ship beside the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "SystemTexts.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// `text` as one word of the system's shell: a POSIX shell's single quotes,
// or the double quotes cmd.exe and PowerShell take.
std::string ShellWordOf(const std::string& text) {
#ifdef _WIN32
  return "\"" + text + "\"";
#else
  return Quote(text);
#endif
}

class DemoLocation : public ::testing::Test {
 protected:
  ToolRun Demo(const std::string& tool, std::vector<std::string> args = {}) {
    args.insert(args.begin(), "demo");
    return tool_.RunProgram(tool, args,
                            {.environment = {{"KIVO_REGISTRY", std::nullopt},
                                             {"PATH", "/usr/bin:/bin"},
                                             {kTemporaryFolderVariable, temporary_.path().string()},
                                             {"KIVO_ALERT_LOG", (logs_ / "alerts.log").string()},
                                             {"KIVO_DEBUG_LOG", (logs_ / "debug.log").string()}}});
  }
  // The tool and, when given, the example modules, laid out as an install is.
  std::string Install(const fs::path& modules) {
    fs::create_directories(prefix_ / "bin");
    const fs::path tool = prefix_ / "bin" / fs::path(KIVO_TOOL).filename();
    fs::copy_file(KIVO_TOOL, tool);
    if (!modules.empty()) {
      fs::create_directories(prefix_ / "lib" / "kivo");
      fs::copy(modules, prefix_ / "lib" / "kivo" / "examples");
    }
    return tool.string();
  }
  // The tool names itself by its own path, as the system gives it.
  void ExpectTheTour(const ToolRun& run, const std::string& tool) {
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    for (const std::string& line :
         {std::string("3 modules registered"), std::string("Greet(\"Kivo\") -> \"Hello, Kivo!\""),
          std::string("Add(40, 2) -> 42"),
          "Done. Look around with `" + ShellWordOf(fs::absolute(tool).string()) + " --help`"}) {
      EXPECT_TRUE(Contains(run.out, line)) << line << "\n" << run.out;
    }
    EXPECT_TRUE(Contains(ReadWholeFile(logs_ / "alerts.log"), "Missing class: Farewell greeter"));
    EXPECT_TRUE(fs::is_empty(temporary_.path()));
  }

  TempDirectory temporary_, logs_, prefix_;
  ToolRunner tool_;
};

TEST_F(DemoLocation, FromTheBuildTree) { ExpectTheTour(Demo(KIVO_TOOL), KIVO_TOOL); }

TEST_F(DemoLocation, FromAnInstalledPrefix) {
  const std::string tool = Install(KIVO_EXAMPLE_MODULE_DIR);
  ExpectTheTour(Demo(tool), tool);
}

// A registry of the user's own is named in a command to paste, in the system's shell's words.
TEST_F(DemoLocation, ARegistryOfYourOwnIsNamedInTheHint) {
  const std::string tool = Install(KIVO_EXAMPLE_MODULE_DIR);
  const std::string registry = (logs_ / "my registry.db").string();
  const ToolRun run = Demo(tool, {"--registry", registry});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  const std::string list = ShellWordOf(fs::absolute(tool).string()) + " list";
#ifdef _WIN32
  const std::string hint = "set \"KIVO_REGISTRY=" + registry + "\" && " + list;
#else
  const std::string hint = "KIVO_REGISTRY=" + Quote(registry) + " " + list;
#endif
  EXPECT_TRUE(Contains(run.out, "What the scan registered: " + hint + "\n")) << run.out;
}

TEST_F(DemoLocation, WithNoModulesItSaysWhatToPass) {
  const std::string tool = Install({});
  const ToolRun run = Demo(tool);
  EXPECT_EQ(run.exitCode, 1);
  // Each folder it looked in is named in the system's form.
  EXPECT_TRUE(
      Contains(run.err, "found no example modules beside the tool; looked in:\n  " +
                            (prefix_ / "bin" / ".." / "lib" / "kivo" / "examples").string()))
      << run.err;
  EXPECT_TRUE(Contains(run.err, "Pass --modules DIR")) << run.err;
  EXPECT_FALSE(Contains(run.out, "Done.")) << run.out;
}

}  // namespace
}  // namespace kivo::test
