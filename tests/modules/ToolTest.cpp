// kivo scan and kivo create, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "ModuleTestSupport.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "kivo/GuidText.h"

namespace kivo::test {
namespace {

struct Output {
  int exitCode = -1;
  std::string text;  // stdout and stderr
};

Output RunTool(const std::string& arguments) {
  Output output;
  FILE* pipe = popen((std::string(KIVO_TOOL) + " " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output.text += buffer;
  int status = pclose(pipe);
  output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return output;
}

class Tool : public ::testing::Test {
 protected:
  TempRegistry registry_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  TempDirectory tree_;
};

TEST_F(Tool, ScanListsTheModulesAndClassesItRegistered) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
  CopyDll(KIVO_TEST_MODULE_FACTORY, tree_ / "sub" / "factory.dll");
  Output output = RunTool("scan --root '" + tree_.path().string() + "'");
  EXPECT_EQ(output.exitCode, 0) << output.text;
  EXPECT_NE(output.text.find("ROOTDIR = " + tree_.path().string() + "\n"), std::string::npos);
  EXPECT_NE(output.text.find("2 modules registered:"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find(GuidToString(kPairModule) + "  Pair     v2  " +
                             (tree_ / "pair.dll").string() + "\n"),
            std::string::npos)
      << output.text;
  EXPECT_NE(output.text.find("4 classes registered:"), std::string::npos) << output.text;
  EXPECT_NE(output.text.find(GuidToString(kGammaClass) + "  Gamma    v1  served by Factory\n"),
            std::string::npos)
      << output.text;
}

TEST_F(Tool, CreateReportsTheResultByNameAndValue) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
  CopyDll(KIVO_TEST_MODULE_FACTORY, tree_ / "factory.dll");
  ASSERT_EQ(RunTool("scan --root '" + tree_.path().string() + "'").exitCode, 0);
  struct Case {
    std::string arguments;
    int exitCode;
    std::string result;
  } cases[] = {
      {GuidToString(kAlphaClass), 0, "-> 0x00000000 S_OK"},
      {GuidToString(kAlphaClass).substr(1, 36) + " " + GuidToString(IID_ITestObject), 0,
       "-> 0x00000000 S_OK"},
      {GuidToString(kAlphaClass) + " " + GuidToString(IID_IModule), 1,
       "-> 0x80004002 E_NOINTERFACE"},
      {GuidToString(kStarvedClass), 1, "-> 0x8007000E E_OUTOFMEMORY"},
      {GuidToString(kUnservedClass), 1, "-> 0x80004005 E_FAIL"},
      {"not-a-guid", 2, "is no CLSID"},
      {"", 2, "kivo create: want CLSID [IID] (see kivo create --help)"},
  };
  for (const Case& c : cases) {
    Output output = RunTool("create " + c.arguments);
    EXPECT_EQ(output.exitCode, c.exitCode) << c.arguments << ": " << output.text;
    EXPECT_NE(output.text.find(c.result), std::string::npos) << c.arguments << ": " << output.text;
  }
}

}  // namespace
}  // namespace kivo::test
