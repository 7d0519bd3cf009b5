// The registry used from several threads: its own keys, a shared value, read-modify-write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OnThreads.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "kivo/HResult.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryValues.h"

namespace kivo {
namespace {

using platform::HKEY_CURRENT_USER;
using platform::kRegSuccess;
using platform::Registry;
using platform::RegistryStatus;
using platform::Seam;

// Six threads hit one temporary registry through the value helpers, and failures are counted per
// thread. A body adds only to its own slot of a vector sized beforehand, and the vector is
// compared with zeros after OnThreads has joined the threads, so the counting needs no lock. The
// tests go from separate keys, to one value rewritten under its readers, to a counter that is read
// and rewritten inside Atomically.
constexpr int kThreads = 6;
constexpr int kRounds = 60;

// Widens char by char without decoding, so it suits ASCII only, which is what the callers pass.
std::u16string Text(const std::string& narrow) { return {narrow.begin(), narrow.end()}; }

class RegistryThreads : public ::testing::Test {
 protected:
  // Stays above `registry`: members are built in this order, so $KIVO_REGISTRY names the temporary
  // file before the seam is asked.
  test::TempRegistry file;
  Registry& registry = Seam<Registry>::Get();
};

TEST_F(RegistryThreads, EachThreadReadsBackWhatItWrote) {
  std::vector<int> mismatches(kThreads, 0);
  test::OnThreads(kThreads, [&](int index) {
    const std::u16string key = Text("Software\\Threads\\T" + std::to_string(index));
    for (int round = 0; round < kRounds; ++round) {
      // Thread 2 in round 5 writes "value 2005". No other thread or round writes that text while
      // kRounds stays at 1000 or below, so a stale or foreign value shows.
      const std::u16string text = Text("value " + std::to_string(index * 1000 + round));
      uint32_t number = 0;
      RegistryText read;
      if (WriteStringValue(HKEY_CURRENT_USER, {key.c_str(), u"text"}, text.c_str()) != S_OK ||
          WriteDwordValue(HKEY_CURRENT_USER, {key.c_str(), u"round"}, round) != S_OK ||
          ReadStringValue(HKEY_CURRENT_USER, {key.c_str(), u"text"}, &read) != S_OK ||
          ReadDwordValue(HKEY_CURRENT_USER, {key.c_str(), u"round"}, &number) != S_OK ||
          read.view() != text || number != static_cast<uint32_t>(round)) {
        ++mismatches[index];
      }
    }
  });
  EXPECT_EQ(mismatches, std::vector<int>(kThreads, 0));
}

// Readers see one of the written texts whole, never a mix or a failure.
TEST_F(RegistryThreads, ReadersOfARewrittenValueSeeWholeTexts) {
  // Lengths 5 and 200, so one text's length with the other's characters equals neither.
  const std::u16string texts[] = {u"short", std::u16string(200, u'L')};
  // Written before the threads start: a reader may run ahead of the writer, and a missing value
  // would count as torn.
  ASSERT_EQ(WriteStringValue(HKEY_CURRENT_USER, {u"Software\\Shared", u"v"}, texts[0].c_str()),
            S_OK);
  std::vector<int> torn(kThreads, 0);
  test::OnThreads(kThreads, [&](int index) {
    for (int round = 0; round < kRounds; ++round) {
      if (index == 0) {
        const std::u16string& text = texts[round % 2];
        if (WriteStringValue(HKEY_CURRENT_USER, {u"Software\\Shared", u"v"}, text.c_str()) !=
            S_OK) {
          ++torn[index];
        }
        continue;
      }
      RegistryText read;
      if (ReadStringValue(HKEY_CURRENT_USER, {u"Software\\Shared", u"v"}, &read) != S_OK ||
          (read.view() != texts[0] && read.view() != texts[1])) {
        ++torn[index];
      }
    }
  });
  EXPECT_EQ(torn, std::vector<int>(kThreads, 0));
}

// Each increment reads and rewrites one counter inside a transaction: none
// may be lost to another thread's.
TEST_F(RegistryThreads, IncrementsInTransactionsAreNeverLost) {
  ASSERT_EQ(WriteDwordValue(HKEY_CURRENT_USER, {u"Software\\Counter", u"n"}, 0), S_OK);
  std::vector<int> failures(kThreads, 0);
  test::OnThreads(kThreads, [&](int index) {
    for (int round = 0; round < kRounds; ++round) {
      // Read and write share one transaction. Apart, two threads could both read 7 and both write
      // 8.
      RegistryStatus status = registry.Atomically([] {
        uint32_t value = 0;
        if (ReadDwordValue(HKEY_CURRENT_USER, {u"Software\\Counter", u"n"}, &value) != S_OK) {
          return platform::kRegNotFound;
        }
        return WriteDwordValue(HKEY_CURRENT_USER, {u"Software\\Counter", u"n"}, value + 1) == S_OK
                   ? kRegSuccess
                   : platform::kRegIoFailed;
      });
      if (status != kRegSuccess) ++failures[index];
    }
  });
  EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
  uint32_t total = 0;
  ASSERT_EQ(ReadDwordValue(HKEY_CURRENT_USER, {u"Software\\Counter", u"n"}, &total), S_OK);
  // 6 threads times 60 rounds is 360; a lost increment leaves less, even when no call failed.
  EXPECT_EQ(total, static_cast<uint32_t>(kThreads * kRounds));
}

}  // namespace
}  // namespace kivo
