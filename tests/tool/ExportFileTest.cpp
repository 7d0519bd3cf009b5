// kivo reg export: the format's own encoding, and files replaced whole, safely.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "ModuleTestSupport.h"
#include "SystemTexts.h"
#include "TestEnvironment.h"
#include "ToolRunner.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

// Text that UTF-8 and UTF-16 encode differently: beyond ASCII and beyond
// one 16-bit unit, in a name, a string, hex(2) and hex(7) data. The values
// are written in name order, the order Wine's registry lists them in too.
constexpr const char* kUtf8File =
    "Windows Registry Editor Version 5.00\n\n"
    "[HKEY_LOCAL_MACHINE\\Software]\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Gr\xC3\xBC\xC3\x9F"
    "e]\n"
    "\"list\"=hex(7):61,00,00,00,fc,00,00,00,00,00\n"
    "\"path\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,00,00\n"
    "\"smile\"=\"\xE2\x98\xBA \xF0\x9F\x98\x80\"\n\n";

std::string Utf16Of(const std::string& utf8) {
  std::string bytes = "\xFF\xFE";
  const std::u16string units = platform::Utf8ToUtf16(utf8);
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

class ExportFile : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path in = work_ / "in.reg";
    WriteFile(in, kUtf8File);
    ASSERT_EQ(tool_.Run({"reg", "import", in.string()}).exitCode, 0);
  }
  ToolRun Export(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"reg", "export"};
    all.insert(all.end(), args.begin(), args.end());
    return tool_.Run(all);
  }

  TempRegistry registry_;
  TempDirectory work_;
  ToolRunner tool_;
};

TEST_F(ExportFile, WritesUtf16WithAByteOrderMarkUnlessAskedForUtf8) {
  const ToolRun utf16 = tool_.Run({"reg", "export", "HKEY_LOCAL_MACHINE\\Software"});
  EXPECT_EQ(utf16.exitCode, 0) << utf16.err;
  EXPECT_EQ(utf16.out, Utf16Of(kUtf8File));
  EXPECT_EQ(tool_.Run({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software"}).out, kUtf8File);
  // What it writes reads back the same.
  const fs::path file = work_ / "back.reg";
  WriteFile(file, utf16.out);
  ASSERT_EQ(tool_.Run({"reg", "import", file.string()}).exitCode, 0);
  EXPECT_EQ(tool_.Run({"reg", "export", "--utf8", "HKEY_LOCAL_MACHINE\\Software"}).out, kUtf8File);
}

TEST_F(ExportFile, TheWholeRegistryGoesToAFileByItsSuffixOrByOutput) {
  const std::string whole = tool_.Run({"reg", "export", "--utf8"}).out;
  ASSERT_TRUE(Contains(whole, "[HKEY_LOCAL_MACHINE\\Software\\Gr")) << whole;
  const fs::path bySuffix = work_ / "all.reg";
  EXPECT_EQ(Export({"--utf8", bySuffix.string()}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(bySuffix), whole);
  const fs::path byOption = work_ / "all.txt";
  EXPECT_EQ(Export({"--utf8", "--output=" + byOption.string()}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(byOption), whole);
  EXPECT_EQ(Export({"", byOption.string()}).exitCode, 0);
  EXPECT_EQ(ReadWholeFile(byOption), Utf16Of(whole));
  // Nothing is left beside the files but what was written.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_.path())) ++entries;
  EXPECT_EQ(entries, 3u);  // in.reg, all.reg, all.txt
}

#ifndef _WIN32
// File modes, and links the Windows side cannot make without privileges.
TEST_F(ExportFile, AReplacedFileKeepsItsModeAndALinkStays) {
  const fs::path file = work_ / "backup.reg";
  WriteFile(file, "old");
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
  const fs::path link = work_ / "link.reg";
  fs::create_symlink("backup.reg", link);
  // A name planted where a fixed temporary name would be is never followed.
  const fs::path victim = work_ / "victim";
  WriteFile(victim, "victim");
  fs::create_symlink(victim, work_ / "backup.reg.tmp");

  ASSERT_EQ(Export({"--utf8", "--output", link.string()}).exitCode, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(ReadWholeFile(file), tool_.Run({"reg", "export", "--utf8"}).out);
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadWholeFile(victim), "victim");
  // Nothing is left beside it but what was there.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(work_.path())) ++entries;
  EXPECT_EQ(entries, 5u);  // in.reg, backup.reg, link.reg, victim, backup.reg.tmp
}

// /dev/full and FIFOs are POSIX's.
TEST_F(ExportFile, ADeviceOrPipeIsWrittenInPlace) {
  const ToolRun full = Export({"HKEY_LOCAL_MACHINE\\Software", "/dev/full"});
  EXPECT_EQ(full.exitCode, 1);
  EXPECT_TRUE(Contains(full.err, "cannot write /dev/full: " + platform::SystemErrorText(ENOSPC)))
      << full.err;
  struct stat device {};
  ASSERT_EQ(stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode)) << "the device was replaced";

  const fs::path pipe = work_ / "pipe.reg";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadWholeFile(pipe); });
  const ToolRun run = Export({"--utf8", "HKEY_LOCAL_MACHINE\\Software", pipe.string()});
  reader.join();
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(received, kUtf8File);
  EXPECT_EQ(fs::status(pipe).type(), fs::file_type::fifo);
}

// A write that fails half-way (here a POSIX shell's file size limit) leaves
// the old file whole and no temporary beside it.
TEST_F(ExportFile, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  const fs::path big = work_ / "big.reg";
  WriteFile(big, "Windows Registry Editor Version 5.00\n\n[HKEY_LOCAL_MACHINE\\Big]\n\"text\"=\"" +
                     std::string(100000, 'x') + "\"\n");
  ASSERT_EQ(tool_.Run({"reg", "import", big.string()}).exitCode, 0);
  const fs::path file = work_ / "backup.reg";
  WriteFile(file, "old");
  const ToolRun run = tool_.RunProgram(
      "bash", {"-c", "trap '' XFSZ; ulimit -f 100; exec \"$0\" reg export --output \"$1\"",
               KIVO_TOOL, file.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(run.err, platform::SystemErrorText(EFBIG))) << run.err;
  EXPECT_EQ(ReadWholeFile(file), "old");
  for (const auto& entry : fs::directory_iterator(work_.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".backup.reg")) << entry.path();
  }
}
#endif

TEST_F(ExportFile, AFolderThatIsMissingIsAnErrorThatNamesIt) {
  const fs::path target = work_ / "nowhere" / "out.reg";
  const ToolRun run = Export({"--output", target.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(Contains(
      run.err, (work_ / "nowhere").string() + ": " + platform::SystemErrorText(kNoSuchFolderError)))
      << run.err;
  EXPECT_FALSE(fs::exists(work_ / "nowhere"));
}

}  // namespace
}  // namespace kivo::test
