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
  // `shell`, when given, runs first in a shell that then runs the tool as "$0" "$@".
  ToolRun Kivo(std::initializer_list<std::string> args, const std::string& shell = "") {
    const char* binaryDir = std::getenv("KIVO_TEST_BINARY_DIR");
    std::string command = shell.empty() ? "" : "sh -c '" + shell + "; exec \"$0\" \"$@\"' ";
    command += std::string(binaryDir != nullptr ? binaryDir : ".") + "/tools/kivo/kivo";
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

// A registry that cannot serve is named with its cause: no .reg line is
// blamed, and a key it cannot read is not "no key".
TEST_F(RegTool, RegistryFailuresNameTheFileAndTheCause) {
  std::string in = Write("in.reg", kFile);
  {
    ScopedEnvironment variable("KIVO_REGISTRY", work.path().string());
    ToolRun import = Kivo({"reg", "import", in});
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_EQ(import.err, "kivo reg: " + work.path().string() +
                              ": a directory, not a registry file; nothing was written\n");
  }
  std::string text = Write("text.db", std::string(5000, 'x'));
  ScopedEnvironment variable("KIVO_REGISTRY", text);
  const std::string failure = text + ": not a registry file";
  struct Case {
    ToolRun run;
    std::string err;
  } cases[] = {
      {Kivo({"reg", "import", in}), "kivo reg: " + failure + "; nothing was written"},
      {Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software"}), "kivo reg: " + failure},
      {Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software", "v"}), "kivo reg: " + failure},
      {Kivo({"reg", "export", "HKEY_LOCAL_MACHINE\\Software"}), "kivo reg: " + failure},
      {Kivo({"list"}), "kivo list: " + failure},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run.exitCode, 1);
    EXPECT_EQ(c.run.err, c.err + "\n");
  }
}

TEST_F(RegTool, AFullDiskIsToldAsSuch) {
  if (std::system("unshare -m true 2>/dev/null") != 0) GTEST_SKIP() << "cannot mount here";
  std::string big = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Big]\n";
  for (int i = 0; i < 100; ++i)
    big += "\"v" + std::to_string(i) + "\"=\"" + std::string(8000, 'x') + "\"\n";
  std::string in = Write("big.reg", big);
  TempDirectory small;
  ScopedEnvironment variable("KIVO_REGISTRY", (small / "registry.db").string());
  ToolRun run = Kivo({"reg", "import", in},
                     "mount -t tmpfs -o size=256k tmpfs " + small.path().string() + " || exit 77");
  if (run.exitCode == 77) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kivo reg: " + (small / "registry.db").string() +
                         ": the disk is full; nothing was written\n");
}

// Memory that runs out is an error like any other, never an abort.
TEST_F(RegTool, RunningOutOfMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  std::string many = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Many]\n";
  many.reserve(many.size() + 3000000 * 4);
  for (int i = 0; i < 3000000; ++i) many += "@=-\n";
  std::string in = Write("many.reg", many);
  ToolRun run = Kivo({"reg", "import", in}, "ulimit -v 300000");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kivo: out of memory\n");
}

}  // namespace
}  // namespace kivo::test
