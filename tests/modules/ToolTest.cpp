// kivo scan and kivo create, run as a user runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProgram.h"
#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "kivo/GuidText.h"

namespace kivo::test {
namespace {

// Runs `kivo ARGS`: its exit code, and what it wrote to either stream.
ProgramRun RunTool(const std::vector<std::string>& args) {
  ProgramRun run = RunProgram(KIVO_TOOL, args);
  // Both streams end up in out, so a test can search one string whichever stream the tool wrote
  // to.
  run.out += run.err;
  return run;
}

class Tool : public ::testing::Test {
 protected:
  TempRegistry registry_;
  // Built from registry_.folder(), so this member has to stay declared after registry_.
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  TempDirectory tree_;
};

TEST_F(Tool, ScanListsTheModulesAndClassesItRegistered) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
  // Placed one folder down: the count of two modules below holds only if the scan descends into
  // subfolders.
  CopyDll(KIVO_TEST_MODULE_FACTORY, tree_ / "sub" / "factory.dll");
  const ProgramRun output = RunTool({"scan", "--root", tree_.path().string()});
  EXPECT_EQ(output.exitCode, 0) << output.out;
  EXPECT_NE(output.out.find("ROOTDIR = " + tree_.path().string() + "\n"), std::string::npos);
  EXPECT_NE(output.out.find("2 modules registered:"), std::string::npos) << output.out;
  // The name column is nine wide, "Pair" and five spaces here, "Gamma" and four below. The v2 is
  // kPairModuleVersion written out, so the two change together.
  EXPECT_NE(output.out.find(GuidToString(kPairModule) + "  Pair     v2  " +
                            RecordedName(tree_ / "pair.dll") + "\n"),
            std::string::npos)
      << output.out;
  // Alpha and Beta from the pair, Gamma and Starved from the factory. Starved counts although
  // creating it fails, since a scan only registers it.
  EXPECT_NE(output.out.find("4 classes registered:"), std::string::npos) << output.out;
  EXPECT_NE(output.out.find(GuidToString(kGammaClass) + "  Gamma    v1  served by Factory\n"),
            std::string::npos)
      << output.out;
}

TEST_F(Tool, CreateReportsTheResultByNameAndValue) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
  CopyDll(KIVO_TEST_MODULE_FACTORY, tree_ / "factory.dll");
  ASSERT_EQ(RunTool({"scan", "--root", tree_.path().string()}).exitCode, 0);
  // Exit code 0 means created, 1 that creation failed, 2 that the arguments were unusable. The
  // substr(1, 36) case strips the braces from the 38-character text, so a bare CLSID must work
  // too.
  struct Case {
    std::vector<std::string> arguments;
    int exitCode;
    std::string result;
  } cases[] = {
      {{GuidToString(kAlphaClass)}, 0, "-> 0x00000000 S_OK"},
      {{GuidToString(kAlphaClass).substr(1, 36), GuidToString(IID_ITestObject)},
       0,
       "-> 0x00000000 S_OK"},
      {{GuidToString(kAlphaClass), GuidToString(IID_IModule)}, 1, "-> 0x80004002 E_NOINTERFACE"},
      {{GuidToString(kStarvedClass)}, 1, "-> 0x8007000E E_OUTOFMEMORY"},
      {{GuidToString(kUnservedClass)}, 1, "-> 0x80004005 E_FAIL"},
      {{"not-a-guid"}, 2, "is no CLSID"},
      {{}, 2, "kivo create: want CLSID [IID] (see kivo create --help)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"create"};
    args.insert(args.end(), c.arguments.begin(), c.arguments.end());
    const ProgramRun output = RunTool(args);
    // The last case has no arguments, so indexing its first one would be undefined.
    const std::string shown = c.arguments.empty() ? "" : c.arguments[0];
    EXPECT_EQ(output.exitCode, c.exitCode) << shown << ": " << output.out;
    EXPECT_NE(output.out.find(c.result), std::string::npos) << shown << ": " << output.out;
  }
}

}  // namespace
}  // namespace kivo::test
