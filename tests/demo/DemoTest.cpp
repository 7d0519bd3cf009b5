// kivo demo: exits 0 and prints what each part of the library did.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "FileText.h"
#include "TestEnvironment.h"

namespace {

namespace fs = std::filesystem;
using kivo::test::ProgramRun;
using kivo::test::ReadWholeFile;
using kivo::test::RunProgram;
using kivo::test::ScopedEnvironment;
using kivo::test::TempDirectory;

ProgramRun RunDemo(const std::vector<std::string>& args, const fs::path& folder = {}) {
  std::vector<std::string> command = {"demo"};
  command.insert(command.end(), args.begin(), args.end());
  return RunProgram(KIVO_TOOL, command, {.folder = folder});
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class Demo : public ::testing::Test {
 protected:
  TempDirectory temp_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (temp_ / "alerts.log").string()};
  ScopedEnvironment debug_{"KIVO_DEBUG_LOG", (temp_ / "debug.log").string()};
  // One hour ahead of universal time: the two dates differ by that hour.
  ScopedEnvironment zone_{"TZ", "UTC-1"};
};

TEST_F(Demo, WalksThroughEveryPartOfTheLibrary) {
  const ProgramRun demo = RunDemo(
      {"--modules", KIVO_EXAMPLE_MODULE_DIR, "--registry", (temp_ / "registry.db").string()});
  ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
  const std::string& out = demo.out;
  // Stored as the system names the folder in full.
  const std::string rootDir =
      "ROOTDIR = " + fs::absolute(KIVO_EXAMPLE_MODULE_DIR).make_preferred().string();
  for (const std::string& line : std::initializer_list<std::string>{
           "Kivo demo: host 5.1.987", rootDir, "DebugIP = 127.0.0.1", "1. Module discovery",
           "2. Objects by CLSID", "3. Strings", "4. Dates", "5. Tracing", "6. A missing class",
           "\nDone."}) {
    EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
  }

  // Strings: Format's fields and the edit operations, step by step.
  for (const char* line :
       {"-> \"[left  ][ right][00C0FFEE][00042][K][\u263A]\", 16-bit storage",
        "\"Kivo strings are counted\"", "FindText(\"counted\")            17",
        "\"KIVO STRINGS ARE SHARED\"", "\"STRINGS\u263AARE SHARED\", now 16-bit storage"}) {
    EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
  }

  // The modules are the DLLs the build made, named as the loader names them.
  EXPECT_TRUE(Contains(out, "GreeterModule.dll")) << out;

#ifndef _WIN32
  // Dates: local and universal time one hour apart, with weekday and day of
  // year. Windows takes the zone from the system, not from $TZ.
  const std::regex dateLine(
      R"((local|universal) +(Sun|Mon|Tues|Wednes|Thurs|Fri|Satur)day +\d{4}-\d\d-\d\d (\d\d):\d\d:\d\d\.\d{3}, day \d{1,3} of the year)");
  std::smatch match;
  std::string rest = out;
  int hours[2] = {-1, -1};
  for (int i = 0; i < 2 && std::regex_search(rest, match, dateLine); ++i) {
    hours[match[1] == "local" ? 0 : 1] = std::stoi(match[3]);
    rest = match.suffix();
  }
  ASSERT_GE(hours[0], 0) << out;
  ASSERT_GE(hours[1], 0) << out;
  EXPECT_EQ((hours[0] + 23) % 24, hours[1]) << out;
#endif

  {
    for (const char* line :
         {"RescanModules() -> 0x00000000 S_OK", "3 modules registered", "4 classes registered",
          "Greet(\"Kivo\") -> \"Hello, Kivo!\"", "Greet(\"Kivo\") -> \"Hei, Kivo!\"",
          "tickets 1, 2; a second counter starts at 1", "Add(40, 2) -> 42",
          "\"3 modules, 4 classes, scanned in "}) {
      EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
    }
  }
  {
    // Creation fails for good (the result is the host's, after its one
    // rescan) and the alert names the class, once.
    EXPECT_TRUE(Contains(out, "  CreateInstance -> 0x8")) << out;
    const std::string alerts = ReadWholeFile(temp_ / "alerts.log");
    const size_t first = alerts.find("Missing class: Farewell greeter\n");
    EXPECT_NE(first, std::string::npos) << alerts;
    EXPECT_EQ(alerts.find("Missing class:", first + 1), std::string::npos) << alerts;
  }
  EXPECT_TRUE(Contains(ReadWholeFile(temp_ / "debug.log"), "kivo demo: hello from the demo\n"));
  EXPECT_TRUE(Contains(out, "FreeUnusedModules() -> 0 modules still loaded")) << out;
}

#ifndef _WIN32
// The registry file's default place and $TMPDIR are POSIX's; the listener
// runs beside the demo through a POSIX shell.
// Without --registry and $KIVO_REGISTRY the demo works on a temporary file
// and removes it: the user's registry is never touched.
TEST_F(Demo, LeavesTheUsersRegistryAlone) {
  const TempDirectory home;
  const TempDirectory temporary;
  ScopedEnvironment noRegistry("KIVO_REGISTRY", std::nullopt);
  ScopedEnvironment noDataHome("XDG_DATA_HOME", std::nullopt);
  ScopedEnvironment homeFolder("HOME", home.path().string());
  ScopedEnvironment temporaryFolder("TMPDIR", temporary.path().string());

  // A relative folder is stored as the absolute path the scan needs later.
  const fs::path modules = KIVO_EXAMPLE_MODULE_DIR;
  const ProgramRun demo =
      RunDemo({"--modules", modules.filename().string()}, modules.parent_path());
  ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
  EXPECT_TRUE(Contains(demo.out, "a temporary file of the demo's own")) << demo.out;
  EXPECT_TRUE(Contains(demo.out, "ROOTDIR = " + modules.string() + "\n")) << demo.out;
  EXPECT_TRUE(Contains(demo.out, "3 modules registered")) << demo.out;
  EXPECT_TRUE(fs::is_empty(home.path()));
  EXPECT_TRUE(fs::is_empty(temporary.path()));
}

// With a listener at DebugIP, the demo's two traces arrive over the network.
// The listener takes a loopback address of this test's own, so that it meets
// no other listener on the port.
TEST_F(Demo, TracesReachAListenerAtDebugIp) {
  const unsigned pid = static_cast<unsigned>(getpid());
  const std::string address =
      "127.77." + std::to_string((pid >> 8) & 0xFF) + "." + std::to_string((pid & 0xFF) | 1);
  FILE* listener =
      popen(("timeout 20 " KIVO_TOOL " listen --count 2 --bind " + address + " 2>&1").c_str(), "r");
  ASSERT_NE(listener, nullptr);
  char line[512];
  ASSERT_NE(std::fgets(line, sizeof line, listener), nullptr);
  ASSERT_TRUE(Contains(line, "listening on " + address)) << line;

  const ProgramRun demo = RunDemo({"--modules", KIVO_EXAMPLE_MODULE_DIR, "--registry",
                                   (temp_ / "registry.db").string(), "--debug-ip", address});
  EXPECT_EQ(demo.exitCode, 0) << demo.out << demo.err;
  EXPECT_TRUE(Contains(demo.out, "DebugIP = " + address)) << demo.out;
  std::string received;
  while (std::fgets(line, sizeof line, listener) != nullptr) received += line;
  EXPECT_EQ(pclose(listener), 0) << received;
  EXPECT_TRUE(Contains(received, " kivo demo: hello from the demo\n")) << received;
  EXPECT_TRUE(Contains(received, " 3 modules, 4 classes, scanned in ")) << received;
}
#endif

TEST_F(Demo, RefusesUnknownArgumentsWithUsage) {
  const ProgramRun demo = RunDemo({"--frobnicate"});
  EXPECT_EQ(demo.exitCode, 2);
  EXPECT_TRUE(Contains(demo.err, "unknown option '--frobnicate' (see kivo demo --help)"))
      << demo.err;
}

}  // namespace
