// kivo demo ended by a signal still removes its temporary registry folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

#ifndef _WIN32
namespace fs = std::filesystem;

class DemoSignal : public ::testing::Test {
 protected:
  // `script` run by sh with the tool as $0 and "demo --modules DIR" after
  // it, where the demo's temporary folder goes to $TMPDIR.
  ToolRun InShell(const std::string& script) {
    return tool_.RunProgram("sh",
                            {"-c", script, KIVO_TOOL, "demo", "--modules", KIVO_EXAMPLE_MODULE_DIR},
                            {.environment = {{"KIVO_REGISTRY", std::nullopt},
                                             {"TMPDIR", temporary_.path().string()},
                                             {"LOGS", logs_.path().string()},
                                             {"KIVO_DEBUG_LOG", (logs_ / "debug.log").string()}}});
  }

  TempDirectory temporary_, logs_;
  ToolRunner tool_;
};

// The pipe's reader is gone before the first write: `kivo demo | head -1`
// whose head has already ended.
TEST_F(DemoSignal, AClosedPipeEndsItAndTheFolderGoes) {
  const ToolRun run = InShell(
      "mkfifo \"$LOGS/pipe\" && exec 3<>\"$LOGS/pipe\" 4>\"$LOGS/pipe\" && exec 3<&- && "
      "exec \"$0\" \"$@\" >&4 4>&-");
  EXPECT_EQ(run.exitCode, 128 + 13) << run.err;
  EXPECT_TRUE(fs::is_empty(temporary_.path()));
}

// The demo waits at its alert log, a pipe nobody reads, when the signal
// comes. (An interrupt takes the same path, but sh starts a job in the
// background with interrupts ignored.)
TEST_F(DemoSignal, AHangupOrTerminationEndsItAndTheFolderGoes) {
  for (const auto& [name, number] : {std::pair{"HUP", 1}, {"TERM", 15}}) {
    SCOPED_TRACE(name);
    fs::remove(logs_ / "alerts");
    const ToolRun run =
        InShell(std::string("mkfifo \"$LOGS/alerts\" || exit 90\n") +
                "KIVO_ALERT_LOG=\"$LOGS/alerts\" \"$0\" \"$@\" >/dev/null & demo=$!\n"
                "tries=0\n"
                "until [ -e \"$TMPDIR\"/kivo-demo-*/registry.db ]; do\n"
                "  tries=$((tries + 1)); [ $tries -lt 1000 ] || exit 91; sleep 0.01\n"
                "done\n"
                "kill -" +
                name + " $demo; wait $demo");
    EXPECT_EQ(run.exitCode, 128 + number) << run.err;
    EXPECT_TRUE(fs::is_empty(temporary_.path()));
  }
}
#endif

}  // namespace
}  // namespace kivo::test
