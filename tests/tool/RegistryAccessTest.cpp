// Commands that only read never create a registry; a scan that would drop everything refuses.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <unistd.h>
#endif

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "SystemTexts.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

#ifndef _WIN32
// Only a registry file can be missing or be no registry.
TEST(RegistryAccess, ReadingCommandsNeverCreateTheRegistry) {
  const TempDirectory folder;
  const fs::path missing = folder / "missing" / "dir" / "r.db";
  const ScopedEnvironment registry("KIVO_REGISTRY", missing.string());
  const ToolRunner tool;
  for (std::vector<std::string> args :
       {std::vector<std::string>{"reg", "export"},
        {"reg", "export", "HKEY_LOCAL_MACHINE\\Software", (folder / "out.reg").string()},
        {"reg", "query", "HKEY_LOCAL_MACHINE\\Software"},
        {"list"},
        {"list", "--json"}}) {
    const ToolRun run = tool.Run(args);
    EXPECT_EQ(run.exitCode, 1) << *args.begin() << ": " << run.out;
    EXPECT_TRUE(Contains(run.err, "no registry file at " + missing.string())) << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(fs::exists(folder / "missing"));
  EXPECT_FALSE(fs::exists(folder / "out.reg"));
}
#endif

class ScanRefusal : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
    ASSERT_EQ(tool_.Run({"scan", "--root", tree_.path().string()}).exitCode, 0);
    before_ = tool_.Run({"reg", "export"}).out;
    ASSERT_TRUE(Contains(tool_.Run({"list"}).out, "1 module registered:\n")) << before_;
  }
  // Sets a value of a key below HKEY_LOCAL_MACHINE (or deletes it).
  void SetValue(const std::string& key, const std::string& line) {
    const fs::path file = work_ / "change.reg";
    WriteFile(file, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\" + key + "]\n" +
                        line + "\n");
    ASSERT_EQ(tool_.Run({"reg", "import", file.string()}).exitCode, 0);
    before_ = tool_.Run({"reg", "export"}).out;
  }
  void ExpectRefused(std::vector<std::string> args, const std::string& message) {
    const ToolRun run = tool_.Run(args);
    EXPECT_EQ(run.exitCode, 1) << *args.begin() << ": " << run.out;
    EXPECT_TRUE(Contains(run.err, message)) << run.err;
    EXPECT_EQ(tool_.Run({"reg", "export"}).out, before_);
  }

  TempRegistry registry_;
  TempDirectory tree_, work_;
  ToolRunner tool_;
  std::string before_;
};

TEST_F(ScanRefusal, AMissingRootFolderChangesNothing) {
  const std::string gone = (work_ / "gone").string();
  ExpectRefused({"scan", "--root", gone}, "ROOTDIR " + gone + " does not exist");
  ExpectRefused({"scan", "--root", KIVO_TEST_MODULE_PAIR}, "is not a folder");
  ExpectRefused({"demo", "--modules", gone}, "--modules " + gone + " does not exist");
  SetValue("Software\\Zentrova", "\"ROOTDIR\"=\"" + Escaped(gone) + "\"");
  ExpectRefused({"scan"}, "ROOTDIR " + gone + " does not exist; nothing was changed");
  SetValue("Software\\Zentrova", "\"ROOTDIR\"=-");
  ExpectRefused({"scan"}, "ROOTDIR (HKEY_LOCAL_MACHINE\\Software\\Zentrova) is not set");
}

// The registry holds ROOTDIR as 16-bit text that the scan reads through 260
// characters: a folder whose name is not UTF-8 would come back as another
// name, a longer one not at all, and the scan would then drop everything.
TEST_F(ScanRefusal, AFolderNameTheRegistryCannotHoldChangesNothing) {
  const fs::path deep =
      work_ / std::string(100, 'a') / std::string(100, 'b') / std::string(60, 'c');
  std::vector<std::pair<fs::path, std::string>> cases = {{deep, "is longer than 259 characters"}};
#ifndef _WIN32
  // Only a POSIX file name is bytes; Windows' are 16-bit text already.
  cases.emplace_back(work_ / "lat\xE9n", "is not UTF-8 text");
#endif
  for (const auto& [folder, message] : cases) {
    CopyDll(KIVO_TEST_MODULE_PAIR, folder / "pair.dll");
    ExpectRefused({"scan", "--root", folder.string()}, message);
    ExpectRefused({"demo", "--modules", folder.string()}, message);
  }
}

TEST_F(ScanRefusal, AnEmptyFolderNameChangesNothing) {
  ExpectRefused({"scan", "--root", ""}, "ROOTDIR names no folder (an empty name)");
  ExpectRefused({"demo", "--modules="}, "--modules names no folder (an empty name)");
}

TEST_F(ScanRefusal, AMissingTopDirChangesNothing) {
  const std::string gone = (work_ / "gone").string();
  SetValue("VUviv\\Attachments", "\"TopDir\"=\"" + Escaped(gone) + "\"");
  ExpectRefused({"scan"}, "TopDir " + gone + " does not exist");
}

#ifndef _WIN32
// Only a registry file can be made read-only.
// A read-only file for everyone: root writes past the mode, not past the
// immutable attribute.
class ReadOnlyRegistry : public ScanRefusal {
 protected:
  void SetUp() override {
    ScanRefusal::SetUp();
    if (geteuid() != 0) {
      fs::permissions(registry_.file(), fs::perms::owner_read);
    } else if (std::system(("chattr +i " + Quote(registry_.file().string())).c_str()) == 0) {
      immutable_ = true;
    } else {
      GTEST_SKIP() << "root writes a read-only file, and chattr +i is refused here";
    }
  }
  void TearDown() override {
    if (immutable_) (void)std::system(("chattr -i " + Quote(registry_.file().string())).c_str());
  }
  bool immutable_ = false;
};

TEST_F(ReadOnlyRegistry, ScanAndRegisterFailWithTheReason) {
  ExpectRefused({"scan"}, "the registry " + registry_.file().string() + " refuses changes");
  ExpectRefused({"register", KIVO_TEST_MODULE_PAIR}, "refuses changes");
  // Reading goes on.
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "1 module registered:\n"));
}
#endif

// The demo's own registry and the dry run's copy go to the system's
// temporary folder ($TMPDIR, or TMP on Windows).
TEST(RegistryAccess, ATemporaryFolderThatCannotBeMadeIsNamed) {
  const TempRegistry registry;
  const TempDirectory folder;
  const std::string missing = (folder / "missing").string();
  for (const auto& [args, ownRegistry] :
       {std::pair{std::vector<std::string>{"scan", "--dry-run", "--root", folder.path().string()},
                  false},
        {std::vector<std::string>{"demo"}, true}}) {
    ProgramOptions options{.environment = {{kTemporaryFolderVariable, missing}}};
    if (ownRegistry) options.environment.emplace_back("KIVO_REGISTRY", std::nullopt);
    const ToolRun run = ToolRunner().Run(args, options);
    EXPECT_EQ(run.exitCode, 1) << args[0] << ": " << run.out;
    EXPECT_TRUE(Contains(run.err, "cannot make a temporary folder in " + missing + ": " +
                                      platform::SystemErrorText(kNoSuchFolderError)))
        << run.err;
  }
  EXPECT_FALSE(fs::exists(registry.file()));
}

#ifndef _WIN32
// Only a registry file can be missing or be no registry.
TEST(RegistryAccess, AFileThatIsNoRegistryIsNotScanned) {
  const TempDirectory folder;
  const fs::path file = folder / "r.db";
  WriteFile(file, std::string(4096, 'x'));
  const ScopedEnvironment registry("KIVO_REGISTRY", file.string());
  const ToolRun run = ToolRunner().Run({"scan", "--root", folder.path().string()});
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_TRUE(Contains(run.err, "the registry " + file.string() + " refuses changes")) << run.err;
  EXPECT_EQ(ReadWholeFile(file), std::string(4096, 'x'));
}
#endif

}  // namespace
}  // namespace kivo::test
