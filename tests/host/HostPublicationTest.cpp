// A host whose block cannot be had: it runs unpublished, says so once, and writes no one else's.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "Platform/NamedMemory.h"
#include "Platform/Process.h"
#include "RecordingAlerts.h"
#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "host/Host.h"
#include "host/HostPublication.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

using platform::NamedMemory;
using platform::ScopedSeam;
using test::ScopedRecordingAlerts;

// Refuses with the creation it is given, or creates a block whose view
// could not be mapped.
class BrokenMemory final : public NamedMemory {
 public:
  explicit BrokenMemory(Creation creation) : creation_(creation) {}
  Creation Create(const char16_t*, size_t size, Block* block) override {
    errno = EACCES;
    // Success is reported with a null view, so the host gets a block it must close but cannot
    // write. Other results leave *block as it was.
    if (creation_ == Creation::kCreated) *block = Block{77, nullptr, size};
    return creation_;
  }
  void Close(Block* block) override {
    // Counted so that a test can tell whether the unmapped block was closed, once per host.
    ++closed;
    *block = Block{};
  }
  void Unlink(const char16_t*) override {}
  bool Open(const char16_t*, size_t, Block*) override { return false; }

  int closed = 0;

 private:
  Creation creation_;
};

// The host still works; only the block is missing.
void ExpectWorkingUnpublishedHost() {
  CHost* host = reinterpret_cast<CHost*>(0x1);
  ASSERT_EQ(AcquireHost(&host), S_OK);
  EXPECT_EQ(host, gHOST);
  EXPECT_FALSE(HostIsPublished());
  IString* text = nullptr;
  EXPECT_EQ(host->CreateNarrowString("works", &text), S_OK);
  if (text != nullptr) text->Release();
  // The host must really end here, so that the next call in the same test builds another and asks
  // for the block again.
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_EQ(gHOST, nullptr);
}

struct UnpublishedCase {
  const char* what;
  NamedMemory::Creation creation;
  bool alerted;  // the documented fatal alert
  // Closes expected for one host; the test runs two per case and doubles it.
  int closed;
};

TEST(UnpublishedHost, RunsWithoutItsBlockAndSaysSoOnceOnTheDebuggerOutput) {
  using Creation = NamedMemory::Creation;
  const UnpublishedCase cases[] = {
      {"block taken by another user", Creation::kTakenByAnotherUser, false, 0},
      {"block not created", Creation::kFailed, true, 0},
      {"view not mapped", Creation::kCreated, true, 1},
  };
  ScopedRecordingAlerts recorder;
  for (const UnpublishedCase& c : cases) {
    SCOPED_TRACE(c.what);
    BrokenMemory memory(c.creation);
    ScopedSeam<NamedMemory> memorySeam(memory);
    recorder.alerts.shown.clear();
    ExpectWorkingUnpublishedHost();
    ExpectWorkingUnpublishedHost();
    // Each host raises the alert, so two hosts give 2. The shown alerts are cleared for each case;
    // the debugger output is not, and is compared after the loop.
    EXPECT_EQ(recorder.alerts.shown.size(), c.alerted ? 2u : 0u);
    if (c.alerted) {
      EXPECT_EQ(recorder.alerts.shown[0], u"FATAL: failed to create gHOST File Mapping");
      EXPECT_EQ(recorder.alerts.captions[0], u"FATAL ERROR");
      EXPECT_EQ(recorder.alerts.style, 0x50000u);
    }
    EXPECT_EQ(memory.closed, 2 * c.closed);
  }
  // A slash, at most eight hex digits and the terminator take 10 characters; process 4660 gives
  // "/1234".
  char name[16];
  std::snprintf(name, sizeof name, "/%x",
                static_cast<unsigned>(platform::Seam<platform::Process>::Get().ProcessId()));
  const std::string expected = std::string("Kivo: the host block ") + name +
                               " belongs to another user; this process's host is not published\n";
  // One line for all six hosts: the first case's two must write it once between them, the fatal
  // cases not at all. Widening char by char works because the text is ASCII.
  EXPECT_EQ(recorder.alerts.output, std::u16string(expected.begin(), expected.end()));
}

#ifndef _WIN32
// A block under this process's name, made before the host as a squatter or
// a crashed process of the same pid would leave it. A Windows mapping has
// no owner or mode of its own, and none outlives its process.
class PlantedBlock {
 public:
  PlantedBlock(uid_t owner, mode_t mode, uint64_t contents) {
    std::snprintf(name_, sizeof name_, "/%x", static_cast<unsigned>(getpid()));
    // O_EXCL fails on an existing name, so a leftover has to go first.
    shm_unlink(name_);
    int handle = shm_open(name_, O_CREAT | O_EXCL | O_RDWR, mode);
    // A new block is empty, so it is sized to 8 bytes before the write. fchmod repeats the mode
    // because the umask cuts the one given to shm_open: 0666 under umask 022 becomes 0644. The
    // owner's number serves as the group too.
    planted_ = handle >= 0 && ftruncate(handle, sizeof contents) == 0 &&
               pwrite(handle, &contents, sizeof contents, 0) == sizeof contents &&
               fchmod(handle, mode) == 0 && fchown(handle, owner, owner) == 0;
    if (handle >= 0) close(handle);
  }
  ~PlantedBlock() { shm_unlink(name_); }
  PlantedBlock(const PlantedBlock&) = delete;
  PlantedBlock& operator=(const PlantedBlock&) = delete;

  [[nodiscard]] bool planted() const { return planted_; }
  // What the block holds now, its owner and its mode; false when it is gone.
  bool Read(uint64_t* contents, struct stat* status) const {
    // Opened by name each time and without O_CREAT, so a removed block reads as false rather than
    // being made anew.
    int handle = shm_open(name_, O_RDONLY, 0);
    if (handle < 0) return false;
    bool read = fstat(handle, status) == 0 && pread(handle, contents, 8, 0) == 8;
    close(handle);
    return read;
  }

 private:
  char name_[16];
  bool planted_ = false;
};

constexpr uid_t kOtherUser = 65534;
constexpr uint64_t kPlantedContents = 0x5AFEC0DE5AFEC0DEu;

TEST(PlantedHostBlock, AnotherUsersBlockIsNeverWritten) {
  // Root can also write a block whatever its mode, so permissions do not keep the host out here:
  // unchanged contents mean that the host itself held back.
  if (geteuid() != 0) GTEST_SKIP() << "making a block of another user's takes root";
  ScopedRecordingAlerts recorder;
  PlantedBlock block(kOtherUser, 0666, kPlantedContents);
  ASSERT_TRUE(block.planted());

  // Runs a host from start to end, so the checks below catch a write at publication as well as a
  // removal at release.
  ExpectWorkingUnpublishedHost();

  uint64_t contents = 0;
  struct stat status {};
  ASSERT_TRUE(block.Read(&contents, &status)) << "another user's block was removed";
  EXPECT_EQ(contents, kPlantedContents);
  EXPECT_EQ(status.st_uid, kOtherUser);
  EXPECT_EQ(status.st_mode & 0777, 0666u);
  EXPECT_EQ(status.st_size, 8);
  EXPECT_TRUE(recorder.alerts.shown.empty());
  EXPECT_NE(recorder.alerts.output.find(u"belongs to another user"), std::u16string::npos);
}

TEST(PlantedHostBlock, OurOwnLeftoverBlockIsTakenOver) {
  ScopedRecordingAlerts recorder;
  PlantedBlock block(geteuid(), 0644, kPlantedContents);
  ASSERT_TRUE(block.planted());

  CHost* host = nullptr;
  ASSERT_EQ(AcquireHost(&host), S_OK);
  EXPECT_TRUE(HostIsPublished());
  uint64_t contents = 0;
  struct stat status {};
  ASSERT_TRUE(block.Read(&contents, &status));
  // The cast to IHost* comes first because a base may sit at another address than the whole CHost,
  // and the block holds the interface's.
  EXPECT_EQ(contents, reinterpret_cast<uintptr_t>(static_cast<IHost*>(host)));
  // Planted as 0644, so taking the block over must also end with access for its owner alone.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_FALSE(block.Read(&contents, &status)) << "the block outlived its host";
  EXPECT_TRUE(recorder.alerts.output.empty());
}
#endif

}  // namespace
}  // namespace kivo
