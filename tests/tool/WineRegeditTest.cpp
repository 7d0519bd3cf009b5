// The platform's own registry editor, run under Wine, reads what kivo reg export writes, and back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Debian puts the 64-bit loader beside the libraries; others have it on PATH.
std::string FindWine() {
  for (const char* candidate : {"/usr/lib/wine/wine64", "/usr/bin/wine64", "/usr/bin/wine"}) {
    if (fs::exists(candidate)) return candidate;
  }
  return {};
}

// Wine quiet and headless, in a prefix of the build's own.
std::string WineEnvironment() {
  return "env -u DISPLAY WINEPREFIX=" + Quote(KIVO_WINE_PREFIX) +
         " WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d;winedbg.exe=d;mscoree=d;"
         "mshtml=d'";
}

// Values in name order: regedit writes them so.
constexpr const char* kUtf8File =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip\\Gr\xC3\xBC\xC3\x9F"
    "e \xE2\x98\xBA]\n"
    "\"count\"=dword:0000002a\n"
    "\"list\"=hex(7):61,00,00,00,3a,26,00,00,00,00\n"
    "\"path\"=hex(2):25,00,48,00,d6,00,4d,00,45,00,25,00,00,00\n"
    "\"smile\"=\"\xE2\x98\xBA \xC3\xBC \xF0\x9F\x98\x80\"\n\n";

TEST(WineRegedit, ReadsOurExportAndWritesItBackTheSame) {
  const std::string wine = FindWine();
  if (wine.empty()) GTEST_SKIP() << "Wine is not installed";
  const std::string environment = WineEnvironment();
  if (!fs::exists(fs::path(KIVO_WINE_PREFIX) / "system.reg")) {
    const std::string boot = environment + " " + Quote(wine) + " wineboot --init >/dev/null 2>&1";
    if (std::system(boot.c_str()) != 0) GTEST_SKIP() << "wineboot failed";
  }
  TempRegistry registry;
  TempDirectory work;
  const ToolRunner tool;
  const fs::path in = work / "in.reg";
  { std::ofstream(in, std::ios::binary) << kUtf8File; }
  ASSERT_EQ(tool.Run({"reg", "import", in.string()}).exitCode, 0);
  const fs::path ours = work / "ours.reg";
  ASSERT_EQ(
      tool.Run({"reg", "export", "HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip", ours.string()})
          .exitCode,
      0);

  // regedit /S imports, /E exports; paths are Wine's Z: drive.
  const fs::path theirs = work / "theirs.reg";
  const auto regedit = [&](const std::string& arguments) {
    const std::string command =
        environment + " " + Quote(wine) + " regedit " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
  };
  regedit("/S /D 'HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip'");
  ASSERT_EQ(regedit("/S " + Quote("Z:" + ours.string())), 0);
  ASSERT_EQ(regedit("/E " + Quote("Z:" + theirs.string()) +
                    " 'HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip'"),
            0);
  regedit("/S /D 'HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip'");

  // What regedit wrote imports into an empty registry as the same keys and values.
  TempRegistry fresh;
  const ToolRun back = tool.Run({"reg", "import", theirs.string()});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const ToolRun exported =
      tool.Run({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip"});
  const std::string original = kUtf8File;
  const std::string key = "[HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip]";
  EXPECT_EQ(exported.out,
            "Windows Registry Editor Version 5.00\n\n" + original.substr(original.find(key)));
}

}  // namespace
}  // namespace kivo::test
