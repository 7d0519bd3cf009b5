// The host through GetHost: one per process while referenced, its block, its interfaces.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "BackgroundProgram.h"
#include "HostBlock.h"
#include "HostTestSupport.h"
#include "TestEnvironment.h"
#include "WaitFor.h"

namespace kivo::test {
namespace {

class HostLifetime : public ::testing::Test {
 protected:
  // The tests look for this process's block: one that a killed process of
  // the same id left is not this process's.
  void SetUp() override { RemoveLeftBehindHostBlock(); }

  TempRegistry registry;
};

TEST_F(HostLifetime, FreshHostHasOneReferenceAndEveryCallerGetsIt) {
  IHost* first = nullptr;
  IHost* second = nullptr;
  ASSERT_EQ(GetHost(&first), S_OK);
  EXPECT_EQ(RefCount(first), 1u);
  ASSERT_EQ(GetHost(&second), S_OK);
  EXPECT_EQ(second, first);
  EXPECT_EQ(RefCount(first), 2u);
  EXPECT_EQ(second->Release(), 1u);
  EXPECT_EQ(first->Release(), 0u);
}

TEST_F(HostLifetime, LastReleaseEndsTheHostAndTheNextGetHostBuildsANewOne) {
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  IString* text = nullptr;
  ASSERT_EQ(host->CreateNarrowString("kept by the old host", &text), S_OK);
  ASSERT_EQ(host->SetError(text, 42, nullptr, nullptr), S_OK);
  text->Release();
  EXPECT_EQ(host->Release(), 0u);

  ASSERT_EQ(GetHost(&host), S_OK);
  uint32_t code = 99;
  EXPECT_EQ(host->GetError(nullptr, &code, nullptr, nullptr), S_FALSE);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(RefCount(host), 1u);
  host->Release();
}

TEST_F(HostLifetime, BlockNamedByTheProcessHoldsTheHostUntilItEnds) {
  void* published = nullptr;
  EXPECT_FALSE(ReadPublishedHost(&published));
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  ASSERT_TRUE(ReadPublishedHost(&published));
  EXPECT_EQ(published, static_cast<void*>(host));
  host->Release();
  EXPECT_FALSE(ReadPublishedHost(&published)) << "the block outlived its host";
}

// A POSIX name is removed even while a reader holds the block open; a
// Windows mapping goes with its last handle, so the name stays until the
// reader lets go, holding no host.
TEST_F(HostLifetime, AReaderHoldingTheBlockKeepsItOnlyOnWindows) {
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  auto reader = std::make_unique<HostBlockView>();
  ASSERT_TRUE(reader->open());
  EXPECT_EQ(reader->address(), static_cast<void*>(host));
  host->Release();
  void* published = nullptr;
#ifdef _WIN32
  ASSERT_TRUE(ReadPublishedHost(&published));
  EXPECT_EQ(published, nullptr) << "the last release left its address";
#else
  EXPECT_FALSE(ReadPublishedHost(&published)) << "the name outlived its host";
#endif
  EXPECT_EQ(reader->address(), nullptr);
  reader.reset();
  EXPECT_FALSE(ReadPublishedHost(&published));
}

// Another process's host, read by its block's name while that process
// runs; it exits without releasing the host, and the block goes with it.
TEST_F(HostLifetime, AnotherProcessFindsTheHostAndItsExitLeavesNoBlock) {
  const std::filesystem::path out = registry.folder() / "holder.out";
  const std::filesystem::path exitFile = registry.folder() / "exit";
  BackgroundProgram holder(KIVO_TEST_HOST_HOLDER, {exitFile.string()}, out,
                           registry.folder() / "holder.err");
  ASSERT_TRUE(holder.started());
  uint32_t process = 0;
  uintptr_t address = 0;
  ASSERT_TRUE(WaitFor([&] {
    std::ifstream printed(out);
    std::string line;
    // A whole line: the holder may be writing it.
    return std::getline(printed, line) && !printed.eof() &&
           static_cast<bool>(std::istringstream(line) >> process >> address);
  })) << "the holder never said where its host is";
  ASSERT_NE(process, ThisProcessId());
  void* published = nullptr;
  ASSERT_TRUE(ReadPublishedHost(&published, process)) << HostBlockName(process);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(published), address);
  EXPECT_FALSE(ReadPublishedHost(&published)) << "this process has no host of its own";

  std::ofstream{exitFile};
  EXPECT_EQ(holder.WaitForExit(std::chrono::seconds(30)), 0);
  EXPECT_FALSE(ReadPublishedHost(&published, process));
}

#ifndef _WIN32
TEST_F(HostLifetime, ForkedChildEndingItsCopyLeavesTheParentsBlock) {
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) std::exit(host->Release() == 0 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  void* published = nullptr;
  ASSERT_TRUE(ReadPublishedHost(&published)) << "the child removed its parent's block";
  EXPECT_EQ(published, static_cast<void*>(host));
  host->Release();
}
#endif

TEST_F(HostLifetime, QueryInterfaceAnswersIUnknownAndIHostOnly) {
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  for (const GUID* iid : {&IID_IUnknown, &IID_IHost}) {
    void* out = nullptr;
    ASSERT_EQ(host->QueryInterface(*iid, &out), S_OK);
    EXPECT_EQ(out, static_cast<void*>(host));
    EXPECT_EQ(RefCount(host), 2u);
    host->Release();
  }
  for (const GUID* iid : {&IID_IModule, &IID_IString, &IID_IClassFactory}) {
    void* out = host;
    EXPECT_EQ(host->QueryInterface(*iid, &out), E_NOINTERFACE);
    EXPECT_EQ(out, nullptr);
  }
  EXPECT_EQ(host->QueryInterface(IID_IHost, nullptr), E_POINTER);
  EXPECT_EQ(RefCount(host), 1u);
  host->Release();
}

TEST_F(HostLifetime, ReservedSlotDoesNothing) {
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  // Slot 43 sits past IHost's table; a client reaches it by number.
  using Reserved = HRESULT (*)(IHost*, uint32_t, uint32_t);
  auto slots = *reinterpret_cast<Reserved* const*>(host);
  EXPECT_EQ(slots[43](host, 1, 2), S_OK);
  host->Release();
}

TEST_F(HostLifetime, SimultaneousFirstCallsShareOneHost) {
  constexpr int kThreads = 8;
  std::atomic<bool> go{false};
  std::vector<IHost*> hosts(kThreads, nullptr);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      while (!go.load()) std::this_thread::yield();
      results[i] = GetHost(&hosts[i]);
    });
  }
  go = true;
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kThreads; ++i) {
    ASSERT_EQ(results[i], S_OK);
    EXPECT_EQ(hosts[i], hosts[0]);
  }
  EXPECT_EQ(RefCount(hosts[0]), static_cast<uint32_t>(kThreads));
  for (IHost* host : hosts) host->Release();
  void* published = nullptr;
  EXPECT_FALSE(ReadPublishedHost(&published));
}

// Six threads, each 300 rounds of GetHost followed by `round`, which ends
// with the host released and returns how many of its checks failed; the
// last release leaves no published host.
template <typename Round>
void RaceOnSeveralThreads(Round round) {
  constexpr int kThreads = 6;
  constexpr int kRounds = 300;
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < kRounds; ++n) {
        IHost* host = nullptr;
        if (GetHost(&host) != S_OK) {
          ++failures;
          continue;
        }
        failures += round(host);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  void* published = nullptr;
  EXPECT_FALSE(ReadPublishedHost(&published));
}

TEST_F(HostLifetime, AcquireAndReleaseRacingOnSeveralThreadsStaySound) {
  RaceOnSeveralThreads([](IHost* host) {
    uint32_t major = 0;
    host->GetVersion(&major, nullptr, nullptr, nullptr);
    host->Release();
    return major == 5 ? 0 : 1;
  });
}

// Each date holds the host: the last of them, not the host's own holder,
// often makes the final release, racing other threads' GetHost.
TEST_F(HostLifetime, DatesReleasedLastOnSeveralThreadsEndTheHostSoundly) {
  RaceOnSeveralThreads([](IHost* host) {
    int failures = 0;
    IDate* dates[3] = {};
    for (IDate*& date : dates) {
      if (host->CreateDate(2004, 2, 29, 12, 0, 0, 0, &date) != S_OK) ++failures;
    }
    host->Release();
    for (IDate* date : dates) {
      if (date == nullptr) continue;
      uint32_t day = 0;
      date->GetDate(nullptr, nullptr, &day);
      if (day != 29) ++failures;
      date->Release();
    }
    return failures;
  });
}

}  // namespace
}  // namespace kivo::test
