// The host acquired and released from many threads at once.
#include <gtest/gtest.h>

#include <barrier>
#include <vector>

#include "HostTest.h"
#include "OnThreads.h"
#include "kivo/Guids.h"

namespace kivo::test {
namespace {

constexpr int kThreads = 8;

class HostThreads : public ::testing::Test {
 protected:
  TempRegistry registry;
};

TEST_F(HostThreads, ThreadsAcquiringAtOnceShareOneHost) {
  std::barrier start(kThreads);
  std::vector<IHost*> hosts(kThreads, nullptr);
  std::vector<HRESULT> results(kThreads, E_FAIL);
  OnThreads(kThreads, [&](int index) {
    start.arrive_and_wait();
    results[index] = GetHost(&hosts[index]);
  });
  for (int index = 0; index < kThreads; ++index) {
    EXPECT_EQ(results[index], S_OK);
    EXPECT_EQ(hosts[index], hosts[0]);
  }
  // Each holds one reference of its own: the last release ends the host.
  for (int index = 1; index < kThreads; ++index) EXPECT_NE(hosts[index]->Release(), 0u);
  EXPECT_EQ(hosts[0]->Release(), 0u);
}

// Without another holder every round may build and end a host, racing the
// other threads' acquisitions: each must get a whole, live host.
TEST_F(HostThreads, AcquireAndReleaseInRacingRoundsAlwaysGiveALiveHost) {
  constexpr int kRounds = 300;
  std::vector<int> failures(kThreads, 0);
  OnThreads(kThreads, [&](int index) {
    for (int round = 0; round < kRounds; ++round) {
      IHost* host = nullptr;
      if (GetHost(&host) != S_OK || host == nullptr) {
        ++failures[index];
        continue;
      }
      IHost* same = nullptr;
      if (host->QueryInterface(IID_IHost, reinterpret_cast<void**>(&same)) != S_OK ||
          same != host) {
        ++failures[index];
      }
      if (same != nullptr) same->Release();
      host->Release();
    }
  });
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  // Nothing is left holding a host: the next one is new, with one reference.
  IHost* host = nullptr;
  ASSERT_EQ(GetHost(&host), S_OK);
  EXPECT_EQ(host->Release(), 0u);
}

TEST_F(HostThreads, AHeldHostIsTheOneEveryOtherThreadGets) {
  IHost* held = nullptr;
  ASSERT_EQ(GetHost(&held), S_OK);
  std::vector<int> strangers(kThreads, 0);
  OnThreads(kThreads, [&](int index) {
    for (int round = 0; round < 200; ++round) {
      IHost* host = nullptr;
      if (GetHost(&host) != S_OK) {
        ++strangers[index];
        continue;
      }
      if (host != held) ++strangers[index];
      host->AddRef();
      host->Release();
      host->Release();
    }
  });
  EXPECT_EQ(strangers, std::vector<int>(kThreads, 0));
  EXPECT_EQ(held->Release(), 0u);
}

}  // namespace
}  // namespace kivo::test
