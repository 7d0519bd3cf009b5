// A host that cannot publish itself: the fatal alert, the thread's end, nothing published.
#include <gtest/gtest.h>
#include <pthread.h>

#include <cerrno>
#include <string>

#include "Platform/MessageBox.h"
#include "Platform/NamedMemory.h"
#include "Platform/Process.h"
#include "exports/HostAcquisition.h"
#include "host/HostPublication.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

using platform::NamedMemory;
using platform::ScopedSeam;

// Creates nothing, or a block whose view could not be mapped.
class BrokenMemory final : public NamedMemory {
 public:
  explicit BrokenMemory(bool createsWithoutView) : createsWithoutView_(createsWithoutView) {}
  bool Create(const char16_t*, size_t size, Block* block) override {
    errno = EACCES;
    if (!createsWithoutView_) return false;
    *block = Block{77, nullptr, size};
    return true;
  }
  void Close(Block* block) override {
    ++closed;
    *block = Block{};
  }
  void Unlink(const char16_t*) override {}
  bool Open(const char16_t*, size_t, Block*) override { return false; }

  int closed = 0;

 private:
  bool createsWithoutView_;
};

class RecordingAlerts final : public platform::MessageBox {
 public:
  void Show(const char16_t* text, const char16_t* caption, uint32_t shownFlags) override {
    texts += std::u16string(text) + u"|" + std::u16string(caption) + u"\n";
    flags = shownFlags;
  }
  std::u16string texts;
  uint32_t flags = 0;
};

// The real process, except that the thread end is recorded and returns.
class ReturningExit final : public platform::Process {
 public:
  uint32_t ProcessId() override { return 0x1a2b; }
  uint32_t ThreadId() override { return 1; }
  bool IsRunning(uint32_t) override { return true; }
  void ExitThread(uint32_t code) override {
    ++exits;
    exitCode = code;
  }
  uint32_t LastError() override { return static_cast<uint32_t>(errno); }
  int exits = 0;
  uint32_t exitCode = 0;
};

// A block that cannot be created and one whose view cannot be mapped take
// the same path.
TEST(FatalPublication, AlertsEndsTheThreadWithTheLastErrorAndPublishesNothing) {
  for (bool createsWithoutView : {false, true}) {
    SCOPED_TRACE(createsWithoutView ? "view not mapped" : "block not created");
    BrokenMemory memory(createsWithoutView);
    RecordingAlerts alerts;
    ReturningExit process;
    ScopedSeam<NamedMemory> memorySeam(memory);
    ScopedSeam<platform::MessageBox> alertSeam(alerts);
    ScopedSeam<platform::Process> processSeam(process);

    CHost* host = reinterpret_cast<CHost*>(0x1);
    EXPECT_TRUE(FAILED(AcquireHost(&host)));
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(gHOST, nullptr);
    EXPECT_FALSE(HostIsPublished());
    EXPECT_EQ(alerts.texts, u"FATAL: failed to create gHOST File Mapping|FATAL ERROR\n");
    EXPECT_EQ(alerts.flags, 0x50000u);
    EXPECT_EQ(process.exits, 1);
    EXPECT_EQ(process.exitCode, static_cast<uint32_t>(EACCES));
    EXPECT_EQ(memory.closed, createsWithoutView ? 1 : 0);
  }
}

void* AcquireOnThread(void* result) {
  CHost* host = nullptr;
  *static_cast<HRESULT*>(result) = AcquireHost(&host);
  return nullptr;  // reached only when the thread was not ended
}

// With the real thread end, the acquiring thread stops inside AcquireHost
// and leaves the acquisition usable for the next caller.
TEST(FatalPublicationOnARealThread, ThreadEndsWithTheLastErrorAndTheNextAcquireWorks) {
  BrokenMemory memory(false);
  RecordingAlerts alerts;
  void* exitValue = nullptr;
  HRESULT unreached = 12345;
  {
    ScopedSeam<NamedMemory> memorySeam(memory);
    ScopedSeam<platform::MessageBox> alertSeam(alerts);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, nullptr, AcquireOnThread, &unreached), 0);
    ASSERT_EQ(pthread_join(thread, &exitValue), 0);
  }
  EXPECT_EQ(unreached, 12345) << "AcquireHost returned on a thread that was to end";
  EXPECT_EQ(reinterpret_cast<uintptr_t>(exitValue), static_cast<uintptr_t>(EACCES));
  EXPECT_FALSE(alerts.texts.empty());
  EXPECT_EQ(gHOST, nullptr);

  CHost* host = nullptr;
  ASSERT_EQ(AcquireHost(&host), S_OK);
  EXPECT_TRUE(HostIsPublished());
  EXPECT_EQ(host->Release(), 0u);
  EXPECT_FALSE(HostIsPublished());
}

}  // namespace
}  // namespace kivo
