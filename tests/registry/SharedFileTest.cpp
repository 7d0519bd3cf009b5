// One registry shared by processes: concurrent writers, a writer killed, a
// key recreated; where the registry is a file, its transactions and a file
// gone bad.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include <unistd.h>

#include "ChildProcess.h"
#endif

#include "BackgroundProgram.h"
#include "ChildProgram.h"
#include "NumberedValue.h"
#include "RegistrationFixture.h"
#include "Tooling/RegFile.h"
#include "WaitFor.h"
#include "registry/ClassModuleLookup.h"
#include "registry/KeyDeletion.h"
#include "registry/KeyPaths.h"

namespace kivo::test {
namespace {

using platform::HKEY_LOCAL_MACHINE;
using namespace std::chrono_literals;

// The registry writer with `args`, to its end; its exit code.
int RunWriter(const std::vector<std::string>& args) {
  return RunProgram(KIVO_TEST_REGISTRY_WRITER, args).exitCode;
}

// The last number the writer printed on a whole line; -1 for none.
int LastAcknowledged(const std::filesystem::path& output) {
  std::ifstream in(output, std::ios::binary);
  int last = -1;
  for (std::string line; std::getline(in, line) && !in.eof();) last = std::atoi(line.c_str());
  return last;
}

// Both on a registry no process has used yet, and on one this process has
// open.
TEST(SharedFileTest, TwoProcessesWritingAtOnceLoseNothing) {
  for (bool parentFirst : {false, true}) {
    SCOPED_TRACE(parentFirst);
    TempRegistry registry;
    constexpr int kWrites = 300;
    if (parentFirst) {
      ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"parent"}, 1), S_OK);
    }
    const std::filesystem::path go = registry.folder() / "go";
    const char* writerNames[] = {"WriterA", "WriterB"};
    std::vector<std::unique_ptr<BackgroundProgram>> writers;
    for (const std::string name : writerNames) {
      writers.push_back(std::make_unique<BackgroundProgram>(
          KIVO_TEST_REGISTRY_WRITER,
          std::vector<std::string>{"dwords", "Shared\\" + name, std::to_string(kWrites),
                                   go.string()},
          registry.folder() / (name + ".out"), registry.folder() / (name + ".err")));
      ASSERT_TRUE(writers.back()->started());
    }
    // Both start writing at once.
    std::ofstream{go};
    for (auto& writer : writers) EXPECT_EQ(writer->WaitForExit(60s), 0);
    for (const char16_t* key : {u"Shared\\WriterA", u"Shared\\WriterB"}) {
      for (int i = 0; i < kWrites; ++i) {
        uint32_t value = 0xFFFFFFFF;
        ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {key, NumberedValue(i).c_str()}, &value),
                  S_OK);
        EXPECT_EQ(value, static_cast<uint32_t>(i));
      }
    }
  }
}

TEST(SharedFileTest, AWriterKilledMidLoopLeavesEveryReturnedWrite) {
  TempRegistry registry;
  const std::filesystem::path acknowledged = registry.folder() / "acknowledged";
  {
    BackgroundProgram writer(KIVO_TEST_REGISTRY_WRITER, {"strings", "Killed"}, acknowledged,
                             registry.folder() / "writer.err");
    ASSERT_TRUE(writer.started());
    ASSERT_TRUE(WaitFor([&] { return LastAcknowledged(acknowledged) >= 150; }));
    ASSERT_EQ(writer.WaitForExit(0ms), -1) << "the writer stopped before it was killed";
  }  // killed here, in the middle of its loop
  const int last = LastAcknowledged(acknowledged);
  ASSERT_GE(last, 150);
  for (int i = 0; i <= last; ++i) {
    RegistryText text;
    ASSERT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {u"Killed", NumberedValue(i).c_str()}, &text),
              S_OK)
        << i;
    EXPECT_EQ(text.view(), NumberedValue(i));
  }
  EXPECT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Killed", u"after"}, 1), S_OK);
}

// A key another process deletes and creates again is a new key: opening
// its path afterwards finds the new one, not the one opened before.
TEST(SharedFileTest, AKeyRecreatedByAnotherProcessIsFoundAnew) {
  TempRegistry registry;
  const char16_t* path = u"Shared\\Recreated\\Leaf";
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {path, u"generation"}, 1), S_OK);
  uint32_t generation = 0;
  ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {path, u"generation"}, &generation), S_OK);
  ASSERT_EQ(RunWriter({"recreate", "Shared", "Shared\\Recreated\\Leaf"}), 0);
  ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {path, u"generation"}, &generation), S_OK);
  EXPECT_EQ(generation, 2u);
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {path, u"later"}, 3), S_OK);
  EXPECT_EQ(RunWriter({"expect", "Shared\\Recreated\\Leaf", "later", "3"}), 0)
      << "the write went to the key the other process sees";
}

#ifndef _WIN32
// The registry file's own transactions: the system registry has none a
// caller can share.

// Reads run together see the file as it was when they began, while a
// writer in another process goes ahead; the next reads see its write. The
// writer is forked beforehand: a fork inside the work would inherit the
// registry's lock.
TEST(SharedFileTest, ReadsTogetherSeeOneStateWhileAnotherProcessWrites) {
  TempRegistry registry;
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"before"}, 1), S_OK);
  int go[2], done[2];
  ASSERT_EQ(pipe(go), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t writer = Child([&] {
    char signal = 0;
    if (read(go[0], &signal, 1) != 1) return 2;
    bool ok = SUCCEEDED(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"before"}, 2)) &&
              SUCCEEDED(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"after"}, 3));
    return write(done[1], "d", 1) == 1 && ok ? 0 : 1;
  });
  uint32_t unchanged = 0, written = 0;
  HRESULT insideBefore = S_OK, insideAfter = S_OK;
  char signal = 0;
  platform::RegistryStatus status = platform::Seam<platform::Registry>::Get().ReadTogether([&] {
    insideBefore = ReadDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"before"}, &unchanged);
    if (write(go[1], "g", 1) != 1 || read(done[0], &signal, 1) != 1) return platform::kRegIoFailed;
    insideAfter = ReadDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"after"}, &written);
    return platform::kRegInvalidParameter;
  });
  for (int end : {go[0], go[1], done[0], done[1]}) close(end);
  EXPECT_EQ(ExitCodeOf(writer), 0);
  EXPECT_EQ(status, platform::kRegInvalidParameter) << "what the work returned";
  EXPECT_EQ(insideBefore, S_OK);
  EXPECT_EQ(unchanged, 1u);
  EXPECT_EQ(insideAfter, E_UNEXPECTED);
  ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"after"}, &written), S_OK);
  EXPECT_EQ(written, 3u);
  ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"before"}, &unchanged), S_OK);
  EXPECT_EQ(unchanged, 2u);
}

// An export reads one state of the file and takes no write lock, so a
// write another process holds open neither holds it up nor shows in it.
TEST(SharedFileTest, AnExportGoesAheadWhileAnotherProcessHoldsAWrite) {
  TempRegistry registry;
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"before"}, 1), S_OK);
  int holding[2], exported[2];
  ASSERT_EQ(pipe(holding), 0);
  ASSERT_EQ(pipe(exported), 0);
  pid_t writer = Child([&] {
    platform::RegistryStatus status = platform::Seam<platform::Registry>::Get().Atomically([&] {
      char signal = 0;
      bool held = SUCCEEDED(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"Shared", u"pending"}, 2)) &&
                  write(holding[1], "h", 1) == 1 && read(exported[0], &signal, 1) == 1;
      return held ? platform::kRegSuccess : platform::kRegIoFailed;
    });
    return status == platform::kRegSuccess ? 0 : 1;
  });
  // Only the writer keeps these ends, so its end shows as end of file.
  close(holding[1]);
  close(exported[0]);
  char signal = 0;
  const bool held = read(holding[0], &signal, 1) == 1;
  std::string text;
  platform::RegFileError error;
  const bool exportedWhileHeld =
      held && platform::ExportRegFile(u"HKEY_LOCAL_MACHINE\\Shared", &text, &error);
  EXPECT_EQ(write(exported[1], "e", 1), 1);
  close(holding[0]);
  close(exported[1]);
  EXPECT_EQ(ExitCodeOf(writer), 0);
  ASSERT_TRUE(held);
  ASSERT_TRUE(exportedWhileHeld) << error.message;
  EXPECT_NE(text.find("\"before\"=dword:00000001"), std::string::npos) << text;
  EXPECT_EQ(text.find("pending"), std::string::npos) << text;
}

// The file itself spoilt.
class BadFile : public RegistrationFixture {
 protected:
  // A registry with entries, flushed and closed, then spoilt by `spoil`.
  template <class Spoil>
  void Prepare(const Spoil& spoil) {
    BeginPass(1, library);
    ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
    for (uint32_t i = 0; i < 200; ++i) {
      GUID clsid = kClass;
      clsid.Data1 = i;
      ASSERT_EQ(host->RegisterClass(0, &clsid, 1, u"A class with a longer name"), S_OK);
    }
    ASSERT_EQ(platform::Seam<platform::Registry>::Get().FlushKey(HKEY_LOCAL_MACHINE),
              platform::kRegSuccess);
    {
      // Pointing elsewhere closes the connection to the file.
      TempRegistry elsewhere;
      RegistryText unused;
      (void)ReadStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue}, &unused);
    }
    ASSERT_FALSE(std::filesystem::exists(registry.file().string() + "-wal"));
    spoil(registry.file());
  }

  // Everything fails with its registry error; nothing crashes.
  void ExpectCleanFailures() {
    GUID found{};
    GUID clsid = kClass;
    clsid.Data1 = 7;
    EXPECT_EQ(host->FindClassModule(&clsid, &found), REGDB_E_CLASSNOTREG);
    RegistryText path;
    EXPECT_EQ(ReadModulePath(kModuleA, &path), REGDB_E_CLASSNOTREG);
    BeginPass(1, library);
    EXPECT_EQ(host->RegisterModule(0, &kModuleB, 1, u"Module"), KIVO_E_CANNOT_REGISTER);
    EXPECT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), KIVO_E_CANNOT_REGISTER);
    DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey}, KEY_ALL_ACCESS));
    DeleteKeyTree(HKEY_LOCAL_MACHINE, {kModulesKey});
    std::string text;
    platform::RegFileError error;
    EXPECT_FALSE(platform::ExportRegFile(u"", &text, &error));
    EXPECT_FALSE(platform::ImportRegFile("REGEDIT4\n[HKEY_LOCAL_MACHINE\\A]\n", &error));
  }
};

TEST_F(BadFile, PagesOverwrittenWithGarbage) {
  Prepare([](const std::filesystem::path& file) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(0, std::ios::end);
    std::streamoff size = stream.tellp();
    ASSERT_GT(size, 8192);
    stream.seekp(4096);
    stream << std::string(static_cast<size_t>(size - 4096), '\xAB');
  });
  ExpectCleanFailures();
}

TEST_F(BadFile, TruncatedAfterItsFirstPage) {
  Prepare([](const std::filesystem::path& file) { std::filesystem::resize_file(file, 4096); });
  ExpectCleanFailures();
}
#endif

}  // namespace
}  // namespace kivo::test
