// The alert stream behind message boxes: one UTF-8 line each, appended to $KIVO_ALERT_LOG.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BackgroundProgram.h"
#include "Platform/MessageBox.h"
#include "TestEnvironment.h"

namespace kivo {
namespace {

TEST(AlertStream, EachAlertIsOneUtf8LineAppendedToTheLog) {
  test::TempDirectory folder;
  std::string log = (folder / "alerts.log").string();
  {
    std::ofstream earlier(log);
    earlier << "earlier\n";
  }
  test::ScopedEnvironment variable("KIVO_ALERT_LOG", log);
  platform::MessageBox& alerts = platform::Seam<platform::MessageBox>::Get();
  alerts.Show(u"FATAL: failed to create gHOST File Mapping", u"FATAL ERROR", 0x50000);
  alerts.Show(u"Missing class: caf\u00E9 \u263A", nullptr, 0);
  alerts.Show(u"no caption either", u"", 0);
  std::stringstream contents;
  contents << std::ifstream(log).rdbuf();
  EXPECT_EQ(contents.str(),
            "earlier\n"
            "FATAL ERROR: FATAL: failed to create gHOST File Mapping\n"
            "Missing class: caf\xC3\xA9 \xE2\x98\xBA\n"
            "no caption either\n");
}

// Each alert opens the log, appends and closes it: alerts from processes
// writing at once must each land whole at the end, none over another.
TEST(AlertStream, AlertsFromProcessesWritingAtOnceAreEachAppendedWhole) {
  test::TempDirectory folder;
  const std::filesystem::path log = folder / "alerts.log";
  const std::filesystem::path go = folder / "go";
  constexpr int kWriters = 4;
  constexpr int kAlerts = 300;
  std::vector<std::unique_ptr<test::BackgroundProgram>> writers;
  {
    test::ScopedEnvironment variable("KIVO_ALERT_LOG", log.string());
    for (int w = 0; w < kWriters; ++w) {
      const std::string name(1, static_cast<char>('a' + w));
      writers.push_back(std::make_unique<test::BackgroundProgram>(
          KIVO_TEST_ALERT_WRITER,
          std::vector<std::string>{name, std::to_string(kAlerts), go.string()},
          folder / (name + ".out"), folder / (name + ".err")));
      ASSERT_TRUE(writers.back()->started());
    }
  }
  // All start writing at once.
  std::ofstream{go};
  for (auto& writer : writers) ASSERT_EQ(writer->WaitForExit(std::chrono::seconds(60)), 0);
  std::ifstream written(log, std::ios::binary);
  int next[kWriters] = {};
  for (std::string line; std::getline(written, line);) {
    const int writer = line.empty() ? -1 : line[0] - 'a';
    ASSERT_TRUE(writer >= 0 && writer < kWriters) << line;
    // Each writer's alerts in its order, whole.
    ASSERT_EQ(line, std::string(1, line[0]) + " alert " + std::to_string(next[writer]));
    ++next[writer];
  }
  for (int count : next) EXPECT_EQ(count, kAlerts);
}

}  // namespace
}  // namespace kivo
