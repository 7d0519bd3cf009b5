// kivo.exe demo, run as a user runs it, on the built PE example modules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "ChildProgram.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Runs the demo as a child process and checks its exit code, its output and the two logs it
// writes. The fixture places the logs and the registry file in one temporary folder, and the logs
// are read back once the child has ended. Text is matched by substring, so other output around it
// does no harm.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields an empty string, so a missing log fails the check on its
  // text.
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class WindowsDemo : public ::testing::Test {
 protected:
  ProgramRun RunDemo() {
    return RunProgram(KIVO_TOOL, {"demo", "--modules", KIVO_EXAMPLE_MODULE_DIR, "--registry",
                                  (temp_ / "registry.db").string()});
  }

  // Must stay ahead of the two variables: their initializers build paths from it, and destruction
  // in reverse order ends them before the folder.
  TempDirectory temp_;
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (temp_ / "alerts.log").string()};
  ScopedEnvironment debug_{"KIVO_DEBUG_LOG", (temp_ / "debug.log").string()};
};

TEST_F(WindowsDemo, WalksThroughEveryPartOfTheLibrary) {
  const ProgramRun demo = RunDemo();
  ASSERT_EQ(demo.exitCode, 0) << demo.out << demo.err;
  const std::string& out = demo.out;
  // Each text is looked for in the whole output, so neither order nor repetition is checked.
  for (const char* line :
       {"Kivo demo: host 5.1.987", "DebugIP = 127.0.0.1", "RescanModules() -> 0x00000000 S_OK",
        "3 modules registered", "4 classes registered", "Greet(\"Kivo\") -> \"Hello, Kivo!\"",
        "Greet(\"Kivo\") -> \"Hei, Kivo!\"", "tickets 1, 2; a second counter starts at 1",
        "Add(40, 2) -> 42", "\"KIVO STRINGS ARE SHARED\"", "4. Dates", "5. Tracing",
        "6. A missing class", "FreeUnusedModules() -> 0 modules still loaded", "\nDone."}) {
    EXPECT_TRUE(Contains(out, line)) << line << "\n" << out;
  }
  // The modules are the PE DLLs, named as the system's loader names them.
  EXPECT_TRUE(Contains(out, "GreeterModule.dll")) << out;
  const std::string alerts = ReadFile(temp_ / "alerts.log");
  EXPECT_TRUE(Contains(alerts, "Missing class: Farewell greeter\n")) << alerts;
  EXPECT_TRUE(Contains(ReadFile(temp_ / "debug.log"), "kivo demo: hello from the demo\n"));
}

}  // namespace
}  // namespace kivo::test
