// kivo scan --dry-run and --verbose: what a rescan would do, and why each file went as it did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "SystemTexts.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "ToolRunner.h"
#include "kivo/GuidText.h"

namespace kivo::test {
namespace {

// Checks what kivo scan reports about a folder tree, as plain text and as JSON, and that a dry run
// leaves the registry alone. SetUp fills the tree with seven files, of which two register,
// pair.dll and sub/factory.dll; the other five each fail at a different stage, from the file
// suffix up to the module's own registration. SetUp itself scans nothing, so every test starts
// with an empty registry and runs the scans it needs.
class ScanCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
    CopyDll(KIVO_TEST_MODULE_FACTORY, tree_ / "sub" / "factory.dll");
    CopyDll(KIVO_TEST_DLL_PLAIN, tree_ / "plain.dll");
    CopyDll(KIVO_TEST_DLL_DATA_ONLY, tree_ / "data.dll");
    CopyDll(KIVO_TEST_MODULE_UNRESOLVED, tree_ / "unresolved.dll");
    CopyDll(KIVO_TEST_MODULE_FAILING, tree_ / "failing.dll");
    WriteFile(tree_ / "readme.txt", "hello");
  }

  TempRegistry registry_;
  TempDirectory tree_;
  ToolRunner tool_;
};

TEST_F(ScanCommand, ADryRunListsWhatARescanWouldRegisterAndDropAndChangesNothing) {
  TempDirectory empty;
  // A real scan of an empty folder comes first because reg export fails while there is no registry
  // file, and the comparison below needs a starting state.
  ASSERT_EQ(tool_.Run({"scan", "--root", empty.path().string()}).exitCode, 0);
  const std::string before = tool_.Run({"reg", "export"}).out;
  const ToolRun run = tool_.Run({"scan", "--dry-run", "--root", tree_.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "ROOTDIR = " + tree_.path().string() + "\n")) << run.out;
  // Two modules out of the six DLLs in the tree: the four broken ones do not count and do not make
  // the command fail.
  EXPECT_TRUE(Contains(run.out,
                       "Dry run: the registry is unchanged. A rescan would register:\n"
                       "  2 modules registered:\n"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, GuidToString(kGammaClass))) << run.out;
  EXPECT_TRUE(Contains(run.out,
                       "and drop what is registered now but was not found:\n"
                       "  0 modules registered:\n  0 classes registered:\n"))
      << run.out;
  // Byte for byte the same, so not even the root folder given to the dry run was stored.
  EXPECT_EQ(tool_.Run({"reg", "export"}).out, before);
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "0 modules registered:")) << before;

  // The other way round: what the registry holds now and a rescan would lose.
  ASSERT_EQ(tool_.Run({"scan", "--root", tree_.path().string()}).exitCode, 0);
  const ToolRun dropping =
      tool_.Run({"scan", "--dry-run", "--json", "--root", empty.path().string()});
  EXPECT_EQ(dropping.exitCode, 0) << dropping.err;
  // Empty lists for what would be registered, directly followed by the dropped ones, with Pair
  // first among them.
  EXPECT_TRUE(
      Contains(dropping.out, "\"modules\":[],\"classes\":[],\"dropped\":{\"modules\":[{\"id\":\"" +
                                 GuidToString(kPairModule)))
      << dropping.out;
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "2 modules registered:"));
}

TEST_F(ScanCommand, VerboseSaysWhyEachFileWasSkipped) {
  // 250 characters still fit a single file name on common file systems, but with the path of the
  // tree in front the whole exceeds what the scan takes.
  const std::string tooLong(250, 'l');  // a folder whose path the scan cannot build
  WriteFile(tree_ / tooLong / "deep.dll", "");
  const ToolRun run = tool_.Run({"scan", "--verbose", "--root", tree_.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Each path as the system writes it, one separator throughout.
  auto path = [&](const std::string& relative) { return (tree_ / relative).string(); };
  // Rows are searched for one by one, in no set order. Where a path and its reason stand in
  // separate rows, the spacing between them is left open. The count of 8 is the seven files from
  // SetUp plus the folder with the long name, which is reported itself in place of the file inside
  // it.
  struct Case {
    std::string line;
  } cases[] = {
      {"8 files examined:\n"},
      {path(tooLong) + "  its path is longer than the scan takes\n"},
      {"registered  " + path("pair.dll") + "\n"},
      {"registered  " + (tree_.path() / "sub" / "factory.dll").string() + "\n"},
      {"skipped     " + path("readme.txt")},
      {"not a .dll file\n"},
      {path("plain.dll")},
      {"no module entry (_CreateModule) in its bytes\n"},
      {path("data.dll")},
      {"exports no _CreateModule (the name is only in its bytes)\n"},
      {path("unresolved.dll")},
      {"cannot be loaded: " + LoadFailureText(tree_ / "unresolved.dll") + "\n"},
      {path("failing.dll")},
      {"loaded, but not registered: its module entry or registration failed"},
  };
  for (const Case& c : cases) EXPECT_TRUE(Contains(run.out, c.line)) << c.line << "\n" << run.out;
}

TEST_F(ScanCommand, JsonIsOneDocumentWithTheFiles) {
  const ToolRun run = tool_.Run({"scan", "--json", "--verbose", "--root", tree_.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Again a match at position 0 only. dryRun is false because this scan really registers, and
  // topDir is null because the test never sets a TopDir.
  EXPECT_EQ(run.out.rfind("{\"registry\":\"" + Escaped(registry_.file().string()) +
                              "\",\"dryRun\":false,\"rootDir\":\"" +
                              Escaped(tree_.path().string()) + "\",\"topDir\":null,\"modules\":[",
                          0),
            0u)
      << run.out;
  EXPECT_TRUE(Contains(
      run.out, "{\"path\":\"" + Escaped((tree_ / "pair.dll").string()) + "\",\"registered\":true}"))
      << run.out;
  EXPECT_TRUE(Contains(run.out, "{\"path\":\"" + Escaped((tree_ / "readme.txt").string()) +
                                    "\",\"registered\":false,\"reason\":\"not a .dll file\"}"))
      << run.out;
  // The list of files closes the document, so its bracket comes right before the final brace.
  EXPECT_EQ(run.out.substr(run.out.size() - 3), "]}\n");
  // The first newline is also the last character, so the whole document is on one line and no
  // plain text is mixed in.
  EXPECT_EQ(run.out.find('\n'), run.out.size() - 1);
}

}  // namespace
}  // namespace kivo::test
