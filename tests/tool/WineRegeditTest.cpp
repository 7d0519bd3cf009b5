// The system's own registry tools read what kivo reg export writes, and back:
// Wine's regedit run from Linux on the Linux tool's file, and on Windows
// regedit.exe and reg.exe beside kivo.exe, on the system registry too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32
// The system's editor, found where the system keeps it.
std::string RegeditUnavailable() { return {}; }

int Regedit(const std::vector<std::string>& args) {
  return RunProgram("regedit.exe", args).exitCode;
}

std::string RegeditPath(const fs::path& file) { return file.string(); }
#else
// Debian puts the 64-bit loader beside the libraries; others have it on PATH.
std::string FindWine() {
  for (const char* candidate : {"/usr/lib/wine/wine64", "/usr/bin/wine64", "/usr/bin/wine"}) {
    if (fs::exists(candidate)) return candidate;
  }
  return {};
}

// Wine quiet and headless, in a prefix of the build's own, and with its
// heap where the address space it needs is not: without address
// randomisation where the system allows it, as cmake/windows/wine-run
// explains.
std::string WineCommand(const std::string& wine) {
  return "env -u DISPLAY WINEPREFIX=" + Quote(KIVO_WINE_PREFIX) +
         " WINEDEBUG=-all WINEDLLOVERRIDES='winemenubuilder.exe=d;winedbg.exe=d;mscoree=d;"
         "mshtml=d'"
         " $(setarch \"$(uname -m)\" -R true 2>/dev/null && echo setarch \"$(uname -m)\" -R) " +
         Quote(wine);
}

// Why regedit cannot run here, or empty once the prefix is booted.
std::string RegeditUnavailable() {
  const std::string wine = FindWine();
  if (wine.empty()) return "Wine is not installed";
  if (fs::exists(fs::path(KIVO_WINE_PREFIX) / "system.reg")) return {};
  const std::string boot = WineCommand(wine) + " wineboot --init >/dev/null 2>&1";
  return std::system(boot.c_str()) == 0 ? std::string() : "wineboot failed";
}

int Regedit(const std::vector<std::string>& args) {
  std::string command = WineCommand(FindWine()) + " regedit";
  for (const std::string& arg : args) command += " " + Quote(arg);
  return std::system((command + " >/dev/null 2>&1").c_str());
}

// Wine's Z: drive is the root folder.
std::string RegeditPath(const fs::path& file) { return "Z:" + file.string(); }
#endif

constexpr const char* kHeader = "Windows Registry Editor Version 5.00\n\n";

// `key` with a subkey of a non-ASCII name holding a value of each kind and
// one of a non-ASCII name, the values in name order (regedit writes them so;
// U+00E9 sorts after the ASCII letters), as .reg text in UTF-8.
std::string KeysOfEachKind(const std::string& key) {
  return "[" + key + "]\n\n[" + key +
         "\\Gr\xC3\xBC\xC3\x9F"
         "e \xE2\x98\xBA]\n"
         "\"count\"=dword:0000002a\n"
         "\"list\"=hex(7):61,00,00,00,3a,26,00,00,00,00\n"
         // Past 80 columns: continued as regedit continues it.
         "\"long\"=hex(7):66,00,69,00,72,00,73,00,74,00,20,00,6c,00,69,00,6e,00,65,00,00,\\\n"
         "  00,73,00,65,00,63,00,6f,00,6e,00,64,00,20,00,6c,00,69,00,6e,00,65,00,00,00,\\\n"
         "  74,00,68,00,69,00,72,00,64,00,00,00,00,00\n"
         "\"path\"=hex(2):25,00,48,00,d6,00,4d,00,45,00,25,00,00,00\n"
         "\"smile\"=\"\xE2\x98\xBA \xC3\xBC \xF0\x9F\x98\x80\"\n"
         "\"\xC3\xA9t\xC3\xA9\"=\"summer\"\n\n";
}

TEST(WineRegedit, ReadsOurExportAndWritesItBackTheSame) {
  const std::string unavailable = RegeditUnavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  const std::string key = "HKEY_LOCAL_MACHINE\\Software\\KivoRoundTrip";
  TempRegistry registry;
  TempDirectory work;
  const ToolRunner tool;
  const fs::path in = work / "in.reg";
  {
    std::ofstream(in, std::ios::binary)
        << kHeader << "[HKEY_LOCAL_MACHINE\\Software]\n\n" + KeysOfEachKind(key);
  }
  ASSERT_EQ(tool.Run({"reg", "import", in.string()}).exitCode, 0);
  const fs::path ours = work / "ours.reg";
  ASSERT_EQ(tool.Run({"reg", "export", key, ours.string()}).exitCode, 0);

  // regedit /S imports, /E exports, /D deletes.
  const fs::path theirs = work / "theirs.reg";
  Regedit({"/S", "/D", key});
  ASSERT_EQ(Regedit({"/S", RegeditPath(ours)}), 0);
  ASSERT_EQ(Regedit({"/E", RegeditPath(theirs), key}), 0);
  Regedit({"/S", "/D", key});

  // What regedit wrote imports into an empty registry as the same keys and values.
  TempRegistry fresh;
  const ToolRun back = tool.Run({"reg", "import", theirs.string()});
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const ToolRun exported = tool.Run({"reg", "export", "--utf8", key});
  EXPECT_EQ(exported.out, kHeader + KeysOfEachKind(key));
}

#ifdef _WIN32
// UTF-16LE text with each "\r\n" ended "\n", as kivo writes its files.
std::string WithUnixLineEnds(const std::string& utf16) {
  std::string text;
  for (std::size_t at = 0; at + 1 < utf16.size(); at += 2) {
    if (utf16[at] == '\r' && utf16[at + 1] == '\0') continue;
    text.append(utf16, at, 2);
  }
  return text;
}

// kivo.exe on the system registry itself, beside the system's tools, on a
// key of the test's own under HKEY_CURRENT_USER.
class SystemRegistryTools : public ::testing::Test {
 protected:
  void TearDown() override { RunProgram("reg.exe", {"delete", key_, "/f"}); }

  ToolRun Kivo(const std::vector<std::string>& args) const {
    return tool_.Run(args, {.environment = {{"KIVO_REGISTRY", std::nullopt}}});
  }

  const std::string key_ = "HKEY_CURRENT_USER\\Software\\KivoSystemRegistryInterop";
  ToolRunner tool_;
  TempDirectory work_;
};

TEST_F(SystemRegistryTools, RegExportWritesOurExportAndRegeditImportsIt) {
  const fs::path in = work_ / "in.reg";
  { std::ofstream(in, std::ios::binary) << kHeader + KeysOfEachKind(key_); }
  ASSERT_EQ(Kivo({"reg", "import", in.string()}).exitCode, 0);

  // reg.exe's export is ours but for its "\r\n" line ends.
  const fs::path ours = work_ / "ours.reg";
  const fs::path theirs = work_ / "theirs.reg";
  ASSERT_EQ(Kivo({"reg", "export", key_, ours.string()}).exitCode, 0);
  const ProgramRun reg = RunProgram("reg.exe", {"export", key_, theirs.string(), "/y"});
  ASSERT_EQ(reg.exitCode, 0) << reg.out << reg.err;
  EXPECT_EQ(WithUnixLineEnds(ReadWholeFile(theirs)), ReadWholeFile(ours));

  // Our export, imported by regedit where the key was, gives it back.
  ASSERT_EQ(RunProgram("reg.exe", {"delete", key_, "/f"}).exitCode, 0);
  ASSERT_EQ(Regedit({"/S", RegeditPath(ours)}), 0);
  EXPECT_EQ(Kivo({"reg", "export", "--utf8", key_}).out, kHeader + KeysOfEachKind(key_));
}
#endif

}  // namespace
}  // namespace kivo::test
