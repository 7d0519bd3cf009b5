// The alert stream behind message boxes: one UTF-8 line each, appended to $KIVO_ALERT_LOG.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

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

}  // namespace
}  // namespace kivo
