// kivo demo on a registry the user named leaves its "DebugIP" as it found it.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

constexpr const char* kZentrova = "HKEY_CURRENT_USER\\Software\\Zentrova";

class DemoDebugIp : public ::testing::Test {
 protected:
  std::optional<std::string> DebugIp() {
    const ToolRun query = tool_.Run({"reg", "query", kZentrova, "DebugIP"});
    if (query.exitCode != 0) return std::nullopt;
    return query.out;
  }
  void SetDebugIp(const std::string& address) {
    WriteFile(registry_.folder() / "set.reg", "Windows Registry Editor Version 5.00\n\n[" +
                                                  std::string(kZentrova) + "]\n\"DebugIP\"=\"" +
                                                  address + "\"\n");
    ASSERT_EQ(tool_.Run({"reg", "import", (registry_.folder() / "set.reg").string()}).exitCode, 0);
  }
  ToolRun Demo(std::vector<std::string> options) {
    std::vector<std::string> args = {"demo", "--modules", KIVO_EXAMPLE_MODULE_DIR};
    args.insert(args.end(), options.begin(), options.end());
    return tool_.Run(args);
  }

  TempRegistry registry_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  ScopedEnvironment debug_{"KIVO_DEBUG_LOG", (registry_.folder() / "debug.log").string()};
  const std::string file_ = registry_.file().string();
  ToolRunner tool_;
};

// The tour traces to its listener, then the value goes again; the ROOTDIR
// and the registrations of the scan stay, as the tour means them to.
TEST_F(DemoDebugIp, AValueThatWasNotThereGoesAgain) {
  const ToolRun run = Demo({"--registry", file_});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_TRUE(Contains(run.out, "DebugIP = 127.0.0.1\n  (DebugIP is put back as it was"))
      << run.out;
  EXPECT_EQ(DebugIp(), std::nullopt);
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "3 modules registered"));
}

TEST_F(DemoDebugIp, AValueThatWasThereComesBack) {
  SetDebugIp("10.1.2.3");
  for (const std::vector<std::string>& options : {std::vector<std::string>{"--registry", file_},
                                                  {"--registry", file_, "--debug-ip", "127.0.0.2"},
                                                  {"--debug-ip", "127.0.0.2"}}) {
    const ToolRun run = Demo(options);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(DebugIp(), std::optional<std::string>("10.1.2.3\n")) << options.back();
  }
  // Without --debug-ip, $KIVO_REGISTRY's value is only shown.
  EXPECT_TRUE(Contains(Demo({}).out, "DebugIP = 10.1.2.3\n"));
}

}  // namespace
}  // namespace kivo::test
