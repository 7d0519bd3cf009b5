// kivo reg through the built tool: round trip, query, import errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "FileText.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

class RegTool : public ::testing::Test {
 protected:
  // Runs `kivo ARGS` on this test's registry.
  static ProgramRun Kivo(const std::vector<std::string>& args) {
    return RunProgram(KIVO_TOOL, args);
  }
  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(work / name, std::ios::binary) << text;
    return (work / name).string();
  }

  TempRegistry registry;
  TempDirectory work;
};

// The system registry under Wine lists a key's values by name, the file
// store in the order they were written: here the file has them in the
// order the registry gives them back.
#ifdef _WIN32
constexpr const char* kValues =
    "@=\"default\"\n"
    "\"blob\"=hex:de,ad\n"
    "\"count\"=dword:0000002a\n"
    "\"ROOTDIR\"=\"/opt/kivo modules\"\n";
#else
constexpr const char* kValues =
    "\"ROOTDIR\"=\"/opt/kivo modules\"\n"
    "@=\"default\"\n"
    "\"count\"=dword:0000002a\n"
    "\"blob\"=hex:de,ad\n";
#endif

const std::string kFile = std::string(
                              "Windows Registry Editor Version 5.00\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software]\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Zentrova]\n") +
                          kValues + "\n[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n\n";

TEST_F(RegTool, ImportThenExportGivesTheFileBack) {
  ASSERT_EQ(Kivo({"reg", "import", Write("in.reg", kFile)}).exitCode, 0);
  ProgramRun exported = Kivo({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software"});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_EQ(exported.out, kFile);
  std::string file = (work / "out.reg").string();
  ASSERT_EQ(Kivo({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software", file}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(file), kFile);
  EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
  // UTF-16 through standard output arrives as it does in a file.
  ASSERT_EQ(Kivo({"reg", "export", "HKEY_LOCAL_MACHINE\\Software", file}).exitCode, 0);
  EXPECT_EQ(Kivo({"reg", "export", "HKEY_LOCAL_MACHINE\\Software"}).out, ReadWholeFile(file));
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
    ProgramRun run = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova", c.name});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  }
  ProgramRun key = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova"});
  EXPECT_EQ(key.out, std::string(kValues) + "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes]\n");
  ProgramRun missing = Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Software\\Zentrova", "none"});
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.err.find("no value"), std::string::npos);
  EXPECT_NE(Kivo({"reg", "query", "HKEY_LOCAL_MACHINE\\Nowhere"}).exitCode, 0);
}

TEST_F(RegTool, AMalformedFileIsReportedByLineAndWritesNothing) {
  ASSERT_EQ(Kivo({"reg", "import", Write("in.reg", kFile)}).exitCode, 0);
  std::string before = Kivo({"reg", "export"}).out;
  std::string bad = kFile + "[HKEY_LOCAL_MACHINE\\New]\n\"x\"=\"1\"\n\"y\"=dword:zz\n";
  ProgramRun run = Kivo({"reg", "import", Write("bad.reg", bad)});
  EXPECT_NE(run.exitCode, 0);
  EXPECT_NE(run.err.find("bad.reg:15:"), std::string::npos) << run.err;
  EXPECT_EQ(Kivo({"reg", "export"}).out, before);
  EXPECT_NE(Kivo({"reg", "import", (work / "missing.reg").string()}).exitCode, 0);
  EXPECT_NE(Kivo({"reg", "frobnicate"}).exitCode, 0);
}

// The check that the registry takes writes leaves nothing behind, also
// where the registry cannot take a write back.
TEST_F(RegTool, AScanLeavesNoWriteProbeBehind) {
  const TempDirectory modules;
  const ProgramRun scan = Kivo({"scan", "--root", modules.path().string()});
  ASSERT_EQ(scan.exitCode, 0) << scan.err;
  const ProgramRun exported = Kivo({"reg", "export", "--utf8"});
  EXPECT_EQ(exported.out.find("write check"), std::string::npos) << exported.out;
  EXPECT_NE(exported.out.find("\"ROOTDIR\""), std::string::npos) << exported.out;
}

#ifndef _WIN32
// What only a registry file has, and the limits a POSIX shell sets.
class RegToolOnFile : public RegTool {
 protected:
  // Runs `shell` in a shell that then runs the tool with `args`.
  static ProgramRun InShell(const std::string& shell, std::vector<std::string> args) {
    args.insert(args.begin(), {"-c", shell + "; exec \"$0\" \"$@\"", KIVO_TOOL});
    return RunProgram("sh", args);
  }
};

// A registry that cannot serve is named with its cause: no .reg line is
// blamed, and a key it cannot read is not "no key".
TEST_F(RegToolOnFile, RegistryFailuresNameTheFileAndTheCause) {
  std::string in = Write("in.reg", kFile);
  {
    ScopedEnvironment variable("KIVO_REGISTRY", work.path().string());
    ProgramRun import = Kivo({"reg", "import", in});
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_EQ(import.err, "kivo reg: " + work.path().string() +
                              ": a directory, not a registry file; nothing was written\n");
  }
  std::string text = Write("text.db", std::string(5000, 'x'));
  ScopedEnvironment variable("KIVO_REGISTRY", text);
  const std::string failure = text + ": not a registry file";
  struct Case {
    ProgramRun run;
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

TEST_F(RegToolOnFile, AFullDiskIsToldAsSuch) {
  if (RunProgram("unshare", {"-m", "true"}).exitCode != 0) GTEST_SKIP() << "cannot mount here";
  std::string big = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Big]\n";
  for (int i = 0; i < 100; ++i)
    big += "\"v" + std::to_string(i) + "\"=\"" + std::string(8000, 'x') + "\"\n";
  std::string in = Write("big.reg", big);
  TempDirectory small;
  ScopedEnvironment variable("KIVO_REGISTRY", (small / "registry.db").string());
  ProgramRun run =
      InShell("mount -t tmpfs -o size=256k tmpfs " + small.path().string() + " || exit 77",
              {"reg", "import", in});
  if (run.exitCode == 77) GTEST_SKIP() << "cannot mount here";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kivo reg: " + (small / "registry.db").string() +
                         ": the disk is full; nothing was written\n");
}

// Memory that runs out is an error like any other, never an abort.
TEST_F(RegToolOnFile, RunningOutOfMemoryIsReported) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizer's shadow memory needs more address space than the limit";
#endif
  std::string many = "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Many]\n";
  many.reserve(many.size() + 3000000 * 4);
  for (int i = 0; i < 3000000; ++i) many += "@=-\n";
  std::string in = Write("many.reg", many);
  ProgramRun run = InShell("ulimit -v 300000", {"reg", "import", in});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "kivo: out of memory\n");
}

#endif

}  // namespace
}  // namespace kivo::test
