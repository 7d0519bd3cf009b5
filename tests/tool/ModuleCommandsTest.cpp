// kivo list, register, unregister and create --json on real module DLLs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ModuleTestSupport.h"
#include "Platform/Files.h"
#include "SystemTexts.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "ToolRunner.h"
#include "kivo/GuidText.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Drives the kivo tool through list, register, unregister and create, and checks the exit code,
// the printed text and what the registry holds afterwards. SetUp gives each test the same start: a
// scan of tree_ registers the Pair module from pair.dll. factory.dll lies in elsewhere_, outside
// the scanned root, so Factory is unknown until a test registers it by hand or imports a key under
// its identifier. Tests run several commands in a row against the one registry, so each step
// builds on what the steps before it left there.
class ModuleCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyDll(KIVO_TEST_MODULE_PAIR, tree_ / "pair.dll");
    CopyDll(KIVO_TEST_MODULE_FACTORY, elsewhere_ / "factory.dll");
    // A fatal failure here keeps the test body from running, so no test starts without Pair
    // registered.
    ASSERT_EQ(tool_.Run({"scan", "--root", tree_.path().string()}).exitCode, 0);
  }
  // The whole registry as one string, taken before and after a command to show that it changed
  // nothing. The exit code is dropped, so callers compare the text only.
  std::string Export() { return tool_.Run({"reg", "export"}).out; }

  TempRegistry registry_;
  // Initialized from registry_.folder(), so it must stay declared below registry_: members are
  // built in the order of declaration and destroyed in reverse.
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
  TempDirectory tree_, elsewhere_;
  ToolRunner tool_;
};

TEST_F(ModuleCommands, ListReadsTheRegistryAndChangesNothing) {
  // Taken after the scan and compared at the very end, so it covers the plain list, the JSON list
  // and the listing with the file gone.
  const std::string before = Export();
  const ToolRun list = tool_.Run({"list"});
  EXPECT_EQ(list.exitCode, 0) << list.err;
  const std::string pair = (tree_ / "pair.dll").string();
  // One string spans the module heading, Pair's whole line and the class heading, so it also
  // proves that nothing is printed between them.
  EXPECT_TRUE(Contains(list.out, "1 module registered:\n  " + GuidToString(kPairModule) +
                                     "  Pair  v2  " + pair + "\n2 classes registered:\n"))
      << list.out;
  EXPECT_TRUE(Contains(list.out, GuidToString(kAlphaClass) + "  Alpha  v1  served by Pair\n"))
      << list.out;

  // A module's file that is gone is marked, and still not rescanned away.
  fs::remove(tree_ / "pair.dll");
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, pair + "  (file missing)\n"));
  const ToolRun json = tool_.Run({"list", "--json"});
  EXPECT_EQ(json.exitCode, 0) << json.err;
  // rfind with position 0 can match only at the start, so a result of 0 means the output begins
  // with this text. The text stops after Alpha's version, which leaves the rest of the class entry
  // open; the next check picks up its moduleName.
  EXPECT_EQ(json.out.rfind("{\"registry\":\"" + Escaped(registry_.file().string()) +
                               "\",\"modules\":[{\"id\":\"" + GuidToString(kPairModule) +
                               "\",\"name\":\"Pair\",\"version\":2,\"path\":\"" + Escaped(pair) +
                               "\",\"exists\":false}],\"classes\":[{\"clsid\":\"" +
                               GuidToString(kAlphaClass) + "\",\"name\":\"Alpha\",\"version\":1,",
                           0),
            0u)
      << json.out;
  EXPECT_TRUE(Contains(json.out, "\"moduleName\":\"Pair\"}")) << json.out;
  EXPECT_EQ(json.out.back(), '\n');
  EXPECT_EQ(Export(), before);
}

// Names are any text: JSON escapes them, the columns make room for them.
TEST_F(ModuleCommands, ListKeepsOddNamesReadable) {
  const fs::path file = tree_ / "odd.reg";
  // Written straight into the registry, since no test module carries such a name. The .reg format
  // needs the quotes and the backslash escaped, while the tab goes in raw. No version value is
  // given, which is why the plain list is expected to show v0 for this module.
  WriteFile(
      file,
      "Windows Registry Editor Version 5.00\n\n"
      "[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Modules\\" +
          GuidToString(kFactoryModule) +
          "]\n@=\"/nowhere/odd.dll\"\n\"name\"=\"A \\\"quoted\\\" \\\\ name\twith a tab and a "
          "long tail\"\n");
  ASSERT_EQ(tool_.Run({"reg", "import", file.string()}).exitCode, 0);
  const ToolRun json = tool_.Run({"list", "--json"});
  // The tab comes back as the two characters \t, as JSON allows no raw control character inside a
  // string.
  EXPECT_TRUE(
      Contains(json.out, "\"name\":\"A \\\"quoted\\\" \\\\ name\\twith a tab and a long tail\""))
      << json.out;
  const ToolRun plain = tool_.Run({"list"});
  // The module identifier in front keeps the search off the class lines, which name Pair only
  // after "served by".
  const std::string pairLine = GuidToString(kPairModule) + "  Pair";
  const size_t pair = plain.out.find(pairLine);
  ASSERT_NE(pair, std::string::npos) << plain.out;
  // Pair's version sits in the same column as the long name's.
  const size_t longName = plain.out.find("long tail");
  ASSERT_NE(longName, std::string::npos) << plain.out;
  // Start of the line that holds the long name: one past the newline before it. Had there been no
  // such newline, npos + 1 would wrap to 0, the start of the output.
  const size_t lineStart = plain.out.rfind('\n', longName) + 1;
  const size_t pairStart = plain.out.rfind('\n', pair) + 1;
  // The plain list writes the tab as the four characters \x09. A raw tab would take a varying
  // width on a terminal and break the columns.
  EXPECT_TRUE(Contains(plain.out, "name\\x09with")) << plain.out;
  // Both sides are offsets from the start of their own line, so they are equal only if the short
  // name was padded to the width of the long one, counted after the tab was escaped.
  EXPECT_EQ(plain.out.find("  v0  ", lineStart) - lineStart,
            plain.out.find("  v2  ", pairStart) - pairStart)
      << plain.out;
}

TEST_F(ModuleCommands, RegisterAndUnregisterRunTheModulesOwnPass) {
  const std::string factory = (elsewhere_ / "factory.dll").string();
  // The full path is passed because factory.dll lies outside the scanned tree. Pair stays
  // registered beside it, hence the 2 modules in the list below.
  const ToolRun registered = tool_.Run({"register", factory});
  EXPECT_EQ(registered.exitCode, 0) << registered.err;
  EXPECT_TRUE(Contains(registered.out, "registered " + GuidToString(kFactoryModule) +
                                           " Factory v1 (" + factory + "), 2 classes:\n"))
      << registered.out;
  EXPECT_TRUE(Contains(registered.out, "  wrote  " + GuidToString(kGammaClass) + "  Gamma"))
      << registered.out;
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "2 modules registered:")) << Export();

  // By module identifier: the file comes from its registration.
  const ToolRun byId = tool_.Run({"unregister", GuidToString(kFactoryModule)});
  EXPECT_EQ(byId.exitCode, 0) << byId.err;
  EXPECT_TRUE(Contains(byId.out, "unregistered " + GuidToString(kFactoryModule) + " Factory (" +
                                     factory + "), 2 classes removed:\n"))
      << byId.out;
  EXPECT_TRUE(Contains(byId.out, "  removed  " + GuidToString(kGammaClass))) << byId.out;
  // By file, spelt otherwise than its registration.
  // Named in full as the system does (Windows resolves the ".").
  const std::string pair = platform::AbsolutePath((tree_ / "." / "pair.dll").string());
  // The output is expected to repeat the path as built here, and the final list shows that the
  // registration made under the other spelling was the one removed.
  const ToolRun byFile = tool_.Run({"unregister", pair});
  EXPECT_EQ(byFile.exitCode, 0) << byFile.err;
  EXPECT_TRUE(Contains(byFile.out, "unregistered " + GuidToString(kPairModule) + " Pair (" + pair +
                                       "), 2 classes removed:\n"))
      << byFile.out;
  // Factory went by identifier and Pair by file, so zero classes here also shows that each module
  // took its own two classes with it.
  EXPECT_TRUE(Contains(tool_.Run({"list"}).out, "0 modules registered:\n0 classes registered:\n"));
}

TEST_F(ModuleCommands, AFileThatIsNoModuleIsAnErrorWithTheReason) {
  CopyDll(KIVO_TEST_DLL_PLAIN, elsewhere_ / "plain.dll");
  CopyDll(KIVO_TEST_MODULE_UNRESOLVED, elsewhere_ / "unresolved.dll");
  CopyDll(KIVO_TEST_MODULE_FAILING, elsewhere_ / "failing.dll");
  WriteFile(elsewhere_ / "text.dll", "not a library");
  // The loader's wording differs between systems, so the expected reason is worked out by
  // LoadFailureText for the same copy instead of being spelled out.
  auto unloadable = [&](const std::string& file) {
    return file + ": cannot be loaded: " + LoadFailureText(elsewhere_ / file);
  };
  // Each row is a file in elsewhere_ and the text its error must contain. The failing.dll row ends
  // at 0x, leaving the result code open, and missing.dll is deliberately never created.
  struct Case {
    std::string file, reason;
  } cases[] = {
      {"plain.dll", "plain.dll: no module (it exports no _CreateModule)"},
      {"unresolved.dll", unloadable("unresolved.dll")},
      {"failing.dll", "failing.dll: ModuleRegisterMe -> 0x"},
      {"text.dll", unloadable("text.dll")},
      {"missing.dll", "missing.dll: no such file"},
  };
  for (const Case& c : cases) {
    const ToolRun run = tool_.Run({"register", (elsewhere_ / c.file).string()});
    EXPECT_EQ(run.exitCode, 1) << c.file;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(run.out, "") << c.file;  // what a module prints goes to stderr
  }
  // The good files are registered, the bad ones named; the exit says one failed.
  const ToolRun mixed = tool_.Run(
      {"register", (elsewhere_ / "plain.dll").string(), (elsewhere_ / "factory.dll").string()});
  EXPECT_EQ(mixed.exitCode, 1);
  EXPECT_TRUE(Contains(mixed.out, "registered " + GuidToString(kFactoryModule))) << mixed.out;
  // Gamma is a class of Factory and is registered at this point, yet it is refused: unregister
  // looks an identifier up among modules, not classes.
  const ToolRun unknown = tool_.Run({"unregister", GuidToString(kGammaClass)});
  EXPECT_EQ(unknown.exitCode, 1);
  EXPECT_TRUE(Contains(unknown.err, "no module " + GuidToString(kGammaClass) + " is registered"))
      << unknown.err;
}

TEST_F(ModuleCommands, CreateReportsAsJson) {
  const ToolRun created = tool_.Run({"create", "--json", GuidToString(kAlphaClass)});
  EXPECT_EQ(created.exitCode, 0) << created.err;
  // Compared whole, so no other output may reach stdout. With no interface named on the command
  // line, the report shows IID_IUnknown as the one asked for.
  EXPECT_EQ(created.out,
            "{\"clsid\":\"" + GuidToString(kAlphaClass) + "\",\"iid\":\"" +
                GuidToString(IID_IUnknown) +
                "\",\"result\":\"0x00000000\",\"name\":\"S_OK\",\"succeeded\":true}\n");
  // The flag stands after both identifiers this time, so options are taken in either position. A
  // refused interface still yields the JSON report on stdout, and the failure shows in the exit
  // code as well.
  const ToolRun failed =
      tool_.Run({"create", GuidToString(kAlphaClass), GuidToString(IID_IModule), "--json"});
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_TRUE(Contains(failed.out,
                       "\"result\":\"0x80004002\",\"name\":\"E_NOINTERFACE\","
                       "\"succeeded\":false}"))
      << failed.out;
}

}  // namespace
}  // namespace kivo::test
