// The system's words for its error numbers: on one line, as messages print
// them after a colon, and a readable fallback for a number without words.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "SystemErrorNumbers.h"
#include "TestEnvironment.h"
#include "Tooling/SystemError.h"
#include "Tooling/WholeFile.h"

namespace kivo::test {
namespace {

using platform::ClearSystemError;
using platform::LastSystemError;
using platform::SystemErrorText;

struct NamedError {
  const char* what;
  int code;
};

TEST(SystemErrorText, KnownNumbersReadAsWordsOnOneLine) {
  const std::vector<NamedError> errors = {{"file not found", kFileNotFound},
                                          {"folder not found", kFolderNotFound},
                                          {"access denied", kAccessDenied},
                                          {"disk full", kDiskFull},
                                          {"not a program", kNotAProgram}};
  std::set<std::string> distinct;
  for (const NamedError& error : errors) {
    const std::string text = SystemErrorText(error.code);
    SCOPED_TRACE(std::string(error.what) + ": \"" + text + "\"");
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(text.front(), ' ');
    EXPECT_NE(text.back(), ' ');
    EXPECT_NE(text.back(), '.');
    // No slot left for a name: the message names it before the colon.
    EXPECT_EQ(text.find('%'), std::string::npos);
    // Words, not the number again.
    EXPECT_EQ(text.find(std::to_string(error.code)), std::string::npos);
    distinct.insert(text);
  }
  // ENOENT names both a missing file and a missing folder on POSIX.
  EXPECT_GE(distinct.size(), 3u);
}

TEST(SystemErrorText, ANumberWithoutWordsReadsAsAnUnknownError) {
  for (const int code : {99999, 0x7ffffff0}) {
    EXPECT_EQ(SystemErrorText(code), "Unknown error " + std::to_string(code));
  }
}

TEST(SystemErrorText, TheLastErrorIsTheFailedCallsAndClears) {
  const TempDirectory folder;
  std::string bytes, reason;
  ClearSystemError();
  EXPECT_EQ(LastSystemError(), 0);
  ASSERT_FALSE(platform::ReadWholeFile((folder / "missing.reg").string(), &bytes, &reason));
  EXPECT_EQ(LastSystemError(), kFileNotFound) << reason;
  ClearSystemError();
  EXPECT_EQ(LastSystemError(), 0);
}

// What a failed read or write of a whole file says: the path, then the words.
TEST(SystemErrorText, WholeFilesFailWithTheSystemsWords) {
  const TempDirectory folder;
  const std::string missingFile = (folder / "missing.reg").string();
  const std::string missingFolder = (folder / "none").string();
  const std::string inMissingFolder = (folder / "none" / "out.reg").string();
  std::string bytes, reason;
  EXPECT_FALSE(platform::ReadWholeFile(missingFile, &bytes, &reason));
  EXPECT_EQ(reason, "cannot open " + missingFile + ": " + SystemErrorText(kFileNotFound));
  EXPECT_FALSE(platform::ReadWholeFile(inMissingFolder, &bytes, &reason));
  EXPECT_EQ(reason, "cannot open " + inMissingFolder + ": " + SystemErrorText(kFolderNotFound));
  EXPECT_FALSE(platform::WriteWholeFile(inMissingFolder, "text", &reason));
  EXPECT_EQ(reason, "cannot create a temporary file in " + missingFolder + ": " +
                        SystemErrorText(kFolderNotFound));
}

// A device that is always full: POSIX's /dev/full, which Wine shows on its
// drive for the root folder; Windows itself has none.
std::filesystem::path FullDevice() {
#ifdef _WIN32
  return "Z:\\dev\\full";
#else
  return "/dev/full";
#endif
}

TEST(SystemErrorText, TheToolNamesWhyStandardOutputFailed) {
  if (!std::ofstream(FullDevice()).is_open()) GTEST_SKIP() << "no " << FullDevice();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"}, {"help", "--all"}}) {
    const ProgramRun run = RunProgram(KIVO_TOOL, args, {.stdoutTo = FullDevice()});
    EXPECT_EQ(run.exitCode, 1) << args.front() << ": " << run.err;
    EXPECT_NE(run.err.find("kivo: cannot write to standard output: " + SystemErrorText(kDiskFull)),
              std::string::npos)
        << args.front() << ": " << run.err;
  }
}

}  // namespace
}  // namespace kivo::test
