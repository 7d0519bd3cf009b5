// kivo reg through the built tool: round trip, query, import errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "TestEnvironment.h"

namespace kivo::test {
namespace {

struct ToolRun {
  int exitCode = -1;
  std::string out, err;
};

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class RegTool : public ::testing::Test {
 protected:
  // Runs `kivo ARGS` (each argument quoted for the shell) on this test's registry.
  ToolRun Kivo(std::initializer_list<std::string> args) {
    const char* binaryDir = std::getenv("KIVO_TEST_BINARY_DIR");
    std::string command = std::string(binaryDir != nullptr ? binaryDir : ".") + "/tools/kivo/kivo";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + (work / "out").string() + "' 2>'" + (work / "err").string() + "'";
    int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(work / "out"),
            ReadFile(work / "err")};
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(work / name, std::ios::binary) << text;
    return (work / name).string();
  }

  TempRegistry registry;
  TempDirectory work;
};

constexpr const char* kFile =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova]\n"
    "\"ROOTDIR\"=\"/opt/kivo modules\"\n"
    "@=\"default\"\n"
    "\"count\"=dword:0000002a\n"
    "\"blob\"=hex:de,ad\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n\n";

TEST_F(RegTool, ImportThenExportGivesTheFileBack) {
  ASSERT_EQ(Kivo({"reg", "import", Write("in.reg", kFile)}).exitCode, 0);
  ToolRun exported = Kivo({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software"});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.out, kFile);
  std::string file = (work / "out.reg").string();
  ASSERT_EQ(Kivo({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software", file}).exitCode, 0);
  EXPECT_EQ(ReadFile(file), kFile);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
}

TEST_F(RegTool, QueryPrintsValuesAndSubkeys) {
  ASSERT_EQ(Kivo({"reg", "import", Write("in.reg", kFile)}).exitCode, 0);
  struct Case {
    std::string name, out;
  } cases[] = {{"ROOTDIR", "/opt/kivo modules\n"},
               {"rootdir", "/opt/kivo modules\n"},
               {"@", "default\n"},
               {"count", "42\n"},
               {"blob", "hex:de,ad\n"}};
  for (const Case& c : cases) {
    ToolRun run = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova", c.name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  ToolRun key = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova"});
  EXPECT_EQ(key.out,
            "\"ROOTDIR\"=\"/opt/kivo modules\"\n@=\"default\"\n\"count\"=dword:0000002a\n"
            "\"blob\"=hex:de,ad\n[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n");
  ToolRun missing = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova", "none"});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("no value"), std::string::npos);
  EXPECT_NE(Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Nowhere"}).exitCode, 0);
}

TEST_F(RegTool, AMalformedFileIsReportedByLineAndWritesNothing) {
  ASSERT_EQ(Kivo({"reg", "import", Write("in.reg", kFile)}).exitCode, 0);
  std::string before = Kivo({"reg", "export"}).out;
  std::string bad = std::string(kFile) + "[HKEY_LOCAL_MACHINE\\New]\n\"x\"=\"1\"\n\"y\"=dword:zz\n";
  ToolRun run = Kivo({"reg", "import", Write("bad.reg", bad)});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("bad.reg:15:"), std::string::npos) << run.err;
  EXPECT_EQ(Kivo({"reg", "export"}).out, before);
  EXPECT_NE(Kivo({"reg", "import", (work / "missing.reg").string()}).exitCode, 0);
  EXPECT_NE(Kivo({"reg", "frobnicate"}).exitCode, 0);
}

}  // namespace
}  // namespace kivo::test
