// kivo demo without arguments finds the example modules that ship beside the tool.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

class DemoLocation : public ::testing::Test {
 protected:
  ToolRun Demo(const std::string& tool) {
    return tool_.RunProgram(tool, {"demo"},
                            {.environment = {{"KIVO_REGISTRY", std::nullopt},
                                             {"PATH", "/usr/bin:/bin"},
                                             {"TMPDIR", temporary_.path().string()},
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
          "Done. Look around with `" + Quote(fs::absolute(tool).generic_string()) + " --help`"}) {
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

TEST_F(DemoLocation, WithNoModulesItSaysWhatToPass) {
  const std::string tool = Install({});
  const ToolRun run = Demo(tool);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "found no example modules beside the tool; looked in:\n  " +
                                    (prefix_ / "bin").generic_string() + "/../lib/kivo/examples"))
      << run.err;
  EXPECT_TRUE(Contains(run.err, "Pass --modules DIR")) << run.err;
  EXPECT_FALSE(Contains(run.out, "Done.")) << run.out;
}

}  // namespace
}  // namespace kivo::test
