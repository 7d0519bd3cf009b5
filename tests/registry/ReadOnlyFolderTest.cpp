// A registry file in a folder this process cannot write: read, never written.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sched.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ChildProcess.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"

namespace kivo::platform {
namespace {

namespace fs = std::filesystem;

constexpr int kCannotHere = 77;
constexpr uint32_t kNobody = 65534;

Registry& TheRegistry() { return Seam<Registry>::Get(); }

// The connection goes with the file it was made for.
void DropConnection() {
  test::TempRegistry elsewhere;
  RegistryKey key = kNoKey;
  TheRegistry().OpenKey(HKEY_LOCAL_MACHINE, u"x", 0, &key);
}

bool Create(const char16_t* name) {
  RegistryKey key = kNoKey;
  const bool made = TheRegistry().CreateKey(HKEY_LOCAL_MACHINE, name, 0, &key) == kRegSuccess;
  TheRegistry().CloseKey(key);
  return made;
}

bool Finds(const char16_t* name) {
  RegistryKey key = kNoKey;
  const bool found = TheRegistry().OpenKey(HKEY_LOCAL_MACHINE, name, 0, &key) == kRegSuccess;
  TheRegistry().CloseKey(key);
  return found;
}

// Root passes any mode: a child becomes nobody, to whom a folder of root's
// at 0755 is readable only.
void LendTheFolderToNobody(const test::TempRegistry& file) {
  fs::permissions(file.folder().path(), fs::perms(0755));
  fs::permissions(file.file(), fs::perms(0644));
}
bool BecomeNobody() { return setgid(kNobody) == 0 && setuid(kNobody) == 0; }

bool LogBeside(const test::TempRegistry& file) { return fs::exists(file.file().string() + "-wal"); }

// How a child comes to read a folder it cannot write.
enum class Denial { kReadOnlyMount, kAnotherUsersFolder };

class ReadOnlyFolder : public ::testing::TestWithParam<Denial> {
 protected:
  void SetUp() override {
    RegistryKey key = kNoKey;
    ASSERT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"Before", 0, &key), kRegSuccess);
    ASSERT_EQ(registry.SetValue(key, u"v", REG_SZ, u"text", 10), kRegSuccess);
    registry.CloseKey(key);
    DropConnection();
    ASSERT_FALSE(LogBeside(file));
    if (GetParam() == Denial::kAnotherUsersFolder) {
      // Anyone but root is held back by the mode itself.
      if (geteuid() == 0) {
        LendTheFolderToNobody(file);
      } else {
        fs::permissions(file.folder().path(), fs::perms(0555));
      }
    }
  }
  void TearDown() override { fs::permissions(file.folder().path(), fs::perms::owner_all); }

  // In the child: the folder made read-only to it; false when it cannot be.
  bool Deny() {
    const std::string folder = file.folder().path().string();
    if (GetParam() == Denial::kReadOnlyMount) {
      return unshare(CLONE_NEWNS) == 0 &&
             mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
             mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
             mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) ==
                 0;
    }
    return geteuid() != 0 || BecomeNobody();
  }

  // In the child: 0 when key "Before" and its value read back.
  int ReadBefore() {
    RegistryKey key = kNoKey;
    if (registry.OpenKey(HKEY_LOCAL_MACHINE, u"Before", 0, &key) != kRegSuccess) return 11;
    char16_t text[8] = {};
    uint32_t type = 0, size = sizeof text;
    if (registry.QueryValue(key, u"v", &type, text, &size) != kRegSuccess ||
        std::u16string(text) != u"text" || type != REG_SZ) {
      return 12;
    }
    registry.CloseKey(key);
    char16_t name[16] = {};
    uint32_t length = 16;
    if (registry.EnumKey(HKEY_LOCAL_MACHINE, 0, name, &length) != kRegSuccess ||
        std::u16string(name) != u"Before") {
      return 13;
    }
    return 0;
  }

  Registry& registry = TheRegistry();
  test::TempRegistry file;
};

TEST_P(ReadOnlyFolder, ReadsGoOnAndWritesAreRefused) {
  const int code = test::ExitCodeOf(test::Child([&] {
    if (!Deny()) return kCannotHere;
    if (const int failed = ReadBefore(); failed != 0) return failed;
    RegistryKey key = kNoKey;
    if (registry.CreateKey(HKEY_LOCAL_MACHINE, u"After", 0, &key) != kRegReadOnly) return 14;
    if (registry.SetValue(HKEY_LOCAL_MACHINE, u"w", REG_SZ, u"x", 4) != kRegReadOnly) return 15;
    if (registry.DeleteKey(HKEY_LOCAL_MACHINE, u"Before") != kRegReadOnly) return 16;
    const RegistryStatus together =
        registry.ReadTogether([&] { return ReadBefore() == 0 ? kRegSuccess : kRegCorrupt; });
    return together == kRegSuccess ? ReadBefore() : 17;
  }));
  if (code == kCannotHere) GTEST_SKIP() << "the folder cannot be made read-only here";
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(LogBeside(file));
}

INSTANTIATE_TEST_SUITE_P(Denials, ReadOnlyFolder,
                         ::testing::Values(Denial::kReadOnlyMount, Denial::kAnotherUsersFolder),
                         [](const auto& info) {
                           return info.param == Denial::kReadOnlyMount ? "ReadOnlyMount"
                                                                       : "AnotherUsersFolder";
                         });

// One step of each side at a time, over a socket pair. Each side closes
// the other's end, so that one side gone ends the other's wait (and a step
// sent to it fails instead of raising SIGPIPE).
class Turns {
 public:
  Turns() { ok_ = socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends_) == 0; }
  ~Turns() {
    for (int end : ends_) {
      if (end >= 0) close(end);
    }
  }
  Turns(const Turns&) = delete;
  Turns& operator=(const Turns&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  void BeParent() { Keep(0); }
  void BeChild() { Keep(1); }
  // A step's result to the other side, and the other side's next one.
  bool Send(char step) { return send(own_, &step, 1, MSG_NOSIGNAL) == 1; }
  char Receive() {
    char step = 0;
    return recv(own_, &step, 1, 0) == 1 ? step : '\0';
  }

 private:
  void Keep(int side) {
    close(ends_[1 - side]);
    ends_[1 - side] = -1;
    own_ = ends_[side];
  }

  int ends_[2] = {-1, -1};
  int own_ = -1;
  bool ok_ = false;
};

// A writer who may write the folder and comes while the reader reads: what
// it commits is read, after it has folded its log into the file and gone,
// and while its log is there.
TEST(ReadOnlyFolderWriter, AWriterThatComesLaterIsRead) {
  if (geteuid() != 0) GTEST_SKIP() << "a writer the reader's folder refuses takes another user";
  test::TempRegistry file;
  ASSERT_TRUE(Create(u"Before"));
  DropConnection();
  LendTheFolderToNobody(file);
  Turns turns;
  ASSERT_TRUE(turns.ok());
  const pid_t child = test::Child([&] {
    turns.BeChild();
    if (!BecomeNobody()) return kCannotHere;
    if (!Finds(u"Before") || Finds(u"Folded")) return 11;
    if (!turns.Send('r') || turns.Receive() != 'w') return 12;
    if (!Finds(u"Folded") || Finds(u"Logged")) return 13;
    if (!turns.Send('r') || turns.Receive() != 'w') return 14;
    return Finds(u"Logged") ? 0 : 15;
  });
  turns.BeParent();
  // Dropped, the writer's connection folds the log into the file, which
  // the reader's does not hold back; then one stays open with its log.
  EXPECT_EQ(turns.Receive(), 'r');
  EXPECT_TRUE(Create(u"Folded"));
  DropConnection();
  EXPECT_FALSE(LogBeside(file));
  EXPECT_TRUE(turns.Send('w'));
  EXPECT_EQ(turns.Receive(), 'r');
  EXPECT_TRUE(Create(u"Logged"));
  EXPECT_TRUE(LogBeside(file));
  EXPECT_TRUE(turns.Send('w'));
  const int code = test::ExitCodeOf(child);
  DropConnection();
  fs::permissions(file.folder().path(), fs::perms::owner_all);
  EXPECT_EQ(code, 0);
}

// A writer that died leaves its last commits in the log beside the file,
// not in the file: a reader that cannot write the folder reads them there.
TEST(ReadOnlyFolderWriter, WhatADeadWriterLeftInItsLogIsRead) {
  if (geteuid() != 0) GTEST_SKIP() << "a writer the reader's folder refuses takes another user";
  test::TempRegistry file;
  ASSERT_TRUE(Create(u"Before"));
  DropConnection();
  ASSERT_EQ(test::ExitCodeOf(test::Child([] { return Create(u"Logged") ? 0 : 1; })), 0);
  ASSERT_TRUE(LogBeside(file));
  LendTheFolderToNobody(file);
  const int code = test::ExitCodeOf(test::Child([] {
    if (!BecomeNobody()) return kCannotHere;
    return Finds(u"Before") && Finds(u"Logged") ? 0 : 11;
  }));
  fs::permissions(file.folder().path(), fs::perms::owner_all);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace kivo::platform
#endif
