// The tool's arguments are the system's wide command line: a folder or file
// named with characters outside the ANSI code page reaches each command
// whole, as a user types it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

ProgramRun Kivo(const std::vector<std::string>& args) { return RunProgram(KIVO_TOOL, args); }

class ToolArguments : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::create_directory(folder_));
    std::filesystem::copy_file(std::filesystem::path(KIVO_EXAMPLE_MODULE_DIR) / "AdderModule.dll",
                               module_);
  }

  TempRegistry registry_;
  // Latin, Greek and Japanese letters: no single ANSI code page has them all.
  std::string folderName_ = "módulos κ 日本";
  std::filesystem::path folder_ =
      registry_.folder().path() / std::u8string(folderName_.begin(), folderName_.end());
  std::filesystem::path module_ = folder_ / "AdderModule.dll";
};

TEST_F(ToolArguments, AModuleNamedOutsideTheCodePageIsRegisteredAndScanned) {
  const ProgramRun registered = Kivo({"register", Utf8(module_)});
  EXPECT_EQ(registered.exitCode, 0) << registered.err;
  EXPECT_NE(registered.out.find(folderName_ + "\\AdderModule.dll"), std::string::npos)
      << registered.out;
  const ProgramRun scanned = Kivo({"scan", "--root", Utf8(folder_)});
  EXPECT_EQ(scanned.exitCode, 0) << scanned.err;
  EXPECT_NE(scanned.out.find("Adder module"), std::string::npos) << scanned.out;
  const ProgramRun listed = Kivo({"list"});
  EXPECT_NE(listed.out.find(folderName_), std::string::npos) << listed.out;
}

TEST_F(ToolArguments, AnExportNamedOutsideTheCodePageIsWrittenThere) {
  const std::filesystem::path file = folder_ / u8"копия.reg";
  const ProgramRun exported = Kivo({"reg", "export", "--utf8", Utf8(file)});
  EXPECT_EQ(exported.exitCode, 0) << exported.err;
  EXPECT_TRUE(std::filesystem::is_regular_file(file));
  const ProgramRun imported = Kivo({"reg", "import", Utf8(file)});
  EXPECT_EQ(imported.exitCode, 0) << imported.err;
}

// The demo keeps its registry in a folder of its own under TMP, and
// removes it when it is done. (Its closing alert goes to a log: a message
// box would wait.)
TEST_F(ToolArguments, TheDemoRunsInATemporaryFolderNamedOutsideTheCodePage) {
  const ProgramRun demo =
      RunProgram(KIVO_TOOL, {"demo"},
                 {.environment = {{"TMP", Utf8(folder_)},
                                  {"TEMP", Utf8(folder_)},
                                  {"KIVO_REGISTRY", {}},
                                  {"KIVO_ALERT_LOG", Utf8(registry_.folder() / "alerts.log")}}});
  EXPECT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_NE(demo.out.find("Done."), std::string::npos) << demo.out;
  // Only the demo's own folder: under Wine, the folder that held the run's
  // streams can fail to go right after the child exits.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_FALSE(Utf8(entry.path().filename()).starts_with("kivo-demo-")) << Utf8(entry.path());
  }
}

}  // namespace
}  // namespace kivo::test
