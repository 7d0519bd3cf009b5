// kivo unregister on a module whose file was deleted after it was registered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "ToolRunner.h"
#include "kivo/GuidText.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Pair is scanned in; Factory is registered from a file that then goes.
class StaleRegistration : public ::testing::Test {
 protected:
  // Factory's DLL sits outside the scanned tree, so the scan finds Pair alone and Factory enters
  // only through the explicit register. The file goes last because register needs it there. A
  // failed assertion here skips the test body.
  void SetUp() override {
    CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
    CopyDll(KIVO_TEST_MODULE_FACTORY, factory_);
    ASSERT_EQ(tool_.Run({"scan", "--root", tree_.path().string()}).exitCode, 0);
    const ToolRun registered = tool_.Run({"register", factory_.string()});
    ASSERT_EQ(registered.exitCode, 0) << registered.err;
    fs::remove(factory_);
  }
  // The path the module's registration recorded for Factory's file.
  std::string RegisteredPath() {
    const std::string out = tool_.Run({"list"}).out;
    // Two spaces part the columns of a list line, so the path starts right after this prefix.
    const std::string line = GuidToString(kFactoryModule) + "  Factory  v1  ";
    const size_t start = out.find(line);
    if (start == std::string::npos) return {};
    const size_t path = start + line.size();
    // SetUp deleted the file, so the list puts its missing mark after the path. The length is the
    // mark's position minus the path's start: 90 - 60 takes 30 characters.
    return out.substr(path, out.find("  (file missing)", path) - path);
  }
  // Checks the output of an unregister that has already run, then lists the registry afresh to see
  // that Pair's entries outlived Factory's.
  void ExpectOnlyPairLeft(const ToolRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "unregistered " + GuidToString(kFactoryModule) + " Factory ("))
        << run.out;
    EXPECT_TRUE(Contains(run.out,
                         ": no such file, so its entries were deleted directly), 2 "
                         "classes removed:\n"))
        << run.out;
    EXPECT_TRUE(Contains(run.out, "  removed  " + GuidToString(kGammaClass))) << run.out;
    EXPECT_TRUE(Contains(run.out, "  removed  " + GuidToString(kStarvedClass))) << run.out;
    const std::string list = tool_.Run({"list"}).out;
    // The count and the first entry are matched as one string, so a second module would fail it
    // even with Pair still listed.
    EXPECT_TRUE(Contains(list, "1 module registered:\n  " + GuidToString(kPairModule))) << list;
    EXPECT_TRUE(Contains(list, "2 classes registered:\n")) << list;
    EXPECT_FALSE(Contains(list, GuidToString(kFactoryModule))) << list;
    EXPECT_TRUE(Contains(list, GuidToString(kAlphaClass))) << list;
  }

  // Declared before alerts_, whose initialiser asks for this folder; elsewhere_ likewise comes
  // before factory_. Members are built in declaration order.
  TempRegistry registry_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  TempDirectory tree_, elsewhere_;
  const fs::path factory_ = elsewhere_ / "factory.dll";
  ToolRunner tool_;
};

TEST_F(StaleRegistration, ByModuleIdTheEntriesAreDeletedDirectly) {
  ExpectOnlyPairLeft(tool_.Run({"unregister", GuidToString(kFactoryModule)}));
  // Nothing is left to unregister a second time.
  const ToolRun again = tool_.Run({"unregister", GuidToString(kFactoryModule)});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_TRUE(Contains(again.err, "no module " + GuidToString(kFactoryModule) + " is registered"))
      << again.err;
}

TEST_F(StaleRegistration, ByTheRegisteredPathTheEntriesAreDeletedDirectly) {
  // Taken from the list rather than from factory_, so the argument is the recorded text even if
  // the tool spells the path differently.
  const std::string path = RegisteredPath();
  ASSERT_FALSE(path.empty()) << tool_.Run({"list"}).out;
  ExpectOnlyPairLeft(tool_.Run({"unregister", path}));
}

// A missing file that no registration names is still an error.
TEST_F(StaleRegistration, AMissingFileNoModuleNamesIsAnError) {
  // Same folder as the deleted factory.dll, so the two cases differ only in whether a registration
  // names the file.
  const std::string other = (elsewhere_ / "other.dll").string();
  const ToolRun run = tool_.Run({"unregister", other});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, "other.dll: no such file")) << run.err;
  // Still two: the failed call removed nothing, and Factory counts although its file is gone.
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "2 modules registered:"));
}

}  // namespace
}  // namespace kivo::test
