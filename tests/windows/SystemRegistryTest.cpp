// The registry service on the system registry: each $KIVO_REGISTRY keeps
// both roots apart, and the layer's own handles behave as on every system.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "WineProbe.h"

namespace kivo::test {
namespace {

using platform::kRegInvalidHandle;
using platform::kRegInvalidParameter;
using platform::kRegMoreData;
using platform::kRegNotFound;
using platform::kRegSuccess;
using platform::Registry;
using platform::RegistryKey;
using platform::Seam;

// Drives the Registry that the seam hands out against the system registry, checking status codes,
// handles, listing order and atomic work. Each test declares a TempRegistry before it opens a key,
// so that its keys land in a registry of its own. Create makes keys and Exists looks for them by
// path. Handles are plain values that nothing here closes by itself, so a test closes what it
// opens.
Registry& System() { return Seam<Registry>::Get(); }

// Missing parents are made on the way, and a key that exists is opened. The caller owns the
// handle. A failure is recorded without stopping the test, since a fatal assertion cannot leave a
// function that returns a value.
RegistryKey Create(RegistryKey parent, const char16_t* path) {
  RegistryKey key = platform::kNoKey;
  EXPECT_EQ(System().CreateKey(parent, path, 0, &key), kRegSuccess) << "creating a key";
  return key;
}

// Any failure to open counts as absent, not only kRegNotFound. The handle is closed again, so the
// check leaves nothing open.
bool Exists(RegistryKey parent, const char16_t* path) {
  RegistryKey key = platform::kNoKey;
  if (System().OpenKey(parent, path, 0, &key) != kRegSuccess) return false;
  System().CloseKey(key);
  return true;
}

TEST(SystemRegistry, EachRegistryHasRootsOfItsOwn) {
  TempRegistry first;
  for (RegistryKey root : {platform::HKEY_LOCAL_MACHINE, platform::HKEY_CURRENT_USER}) {
    System().CloseKey(Create(root, u"Software\\KivoIsolation"));
  }
  EXPECT_TRUE(Exists(platform::HKEY_LOCAL_MACHINE, u"Software\\KivoIsolation"));
  {
    // While this scope lasts, paths resolve in the second registry; the lookup after it shows that
    // the first one's keys are still there.
    TempRegistry second;
    EXPECT_FALSE(Exists(platform::HKEY_LOCAL_MACHINE, u"Software\\KivoIsolation"));
    EXPECT_FALSE(Exists(platform::HKEY_CURRENT_USER, u"Software\\KivoIsolation"));
  }
  EXPECT_TRUE(Exists(platform::HKEY_CURRENT_USER, u"Software\\KivoIsolation"));
  for (RegistryKey root : {platform::HKEY_LOCAL_MACHINE, platform::HKEY_CURRENT_USER}) {
    EXPECT_EQ(System().DeleteKey(root, u"Software\\KivoIsolation"), kRegSuccess);
  }
}

TEST(SystemRegistry, AClosedHandleIsInvalidAndNeverComesBack) {
  TempRegistry registry;
  RegistryKey first = Create(platform::HKEY_CURRENT_USER, u"Handles");
  ASSERT_EQ(System().CloseKey(first), kRegSuccess);
  EXPECT_EQ(System().CloseKey(first), kRegInvalidHandle);
  EXPECT_EQ(System().SetValue(first, u"v", platform::REG_DWORD, "\1\0\0\0", 4), kRegInvalidHandle);
  RegistryKey second = Create(platform::HKEY_CURRENT_USER, u"Handles");
  // The same path is opened again on purpose: were the number reused, a stale copy of the first
  // handle would reach the new key.
  EXPECT_NE(second, first);
  System().CloseKey(second);
}

TEST(SystemRegistry, ATooSmallBufferGetsTheSizeAndStaysAsItWas) {
  TempRegistry registry;
  RegistryKey key = Create(platform::HKEY_CURRENT_USER, u"Sizes");
  const char16_t text[] = u"twelve chars";
  ASSERT_EQ(System().SetValue(key, u"text", platform::REG_SZ, text, sizeof text), kRegSuccess);
  // The text takes 26 bytes, 12 characters and the terminator at two bytes each, against 8 here.
  // The filler shows whether part of it was copied.
  char buffer[8] = "unused!";
  uint32_t size = sizeof buffer;
  uint32_t type = 0;
  EXPECT_EQ(System().QueryValue(key, u"text", &type, buffer, &size), kRegMoreData);
  EXPECT_EQ(size, sizeof text);
  EXPECT_STREQ(buffer, "unused!");
  char16_t whole[16] = {};
  // The size goes in as capacity and comes out as the size needed. It holds 26 after the refused
  // call, so it is set anew to 32.
  size = sizeof whole;
  ASSERT_EQ(System().QueryValue(key, u"text", &type, whole, &size), kRegSuccess);
  EXPECT_EQ(type, platform::REG_SZ);
  EXPECT_EQ(std::u16string(whole), text);
  System().CloseKey(key);
}

TEST(SystemRegistry, DeletingAKeyTakesItsSubtreeAndARootStays) {
  TempRegistry registry;
  System().CloseKey(Create(platform::HKEY_CURRENT_USER, u"Tree\\Branch\\Leaf"));
  EXPECT_EQ(System().DeleteKey(platform::HKEY_CURRENT_USER, u"Tree"), kRegSuccess);
  EXPECT_FALSE(Exists(platform::HKEY_CURRENT_USER, u"Tree"));
  EXPECT_EQ(System().DeleteKey(platform::HKEY_CURRENT_USER, u"Tree"), kRegNotFound);
  // A null path means the root itself, which is refused rather than emptied.
  EXPECT_EQ(System().DeleteKey(platform::HKEY_CURRENT_USER, nullptr), kRegInvalidParameter);
}

// Wine keeps a key's values sorted by name; Windows lists them in the
// order they were first written, as the registry file does elsewhere.
TEST(SystemRegistry, ValuesComeInNameOrderUnderWineAndWritingOrderOnWindows) {
  TempRegistry registry;
  RegistryKey key = Create(platform::HKEY_CURRENT_USER, u"Values");
  for (const char16_t* name : {u"z", u"", u"M", u"a"}) {
    ASSERT_EQ(System().SetValue(key, name, platform::REG_DWORD, "\1\0\0\0", 4), kRegSuccess);
  }
  // Writing z a second time must change its data and not its place: in writing order it still
  // comes first.
  ASSERT_EQ(System().SetValue(key, u"z", platform::REG_DWORD, "\2\0\0\0", 4), kRegSuccess);
  std::u16string values;
  char16_t name[8];
  for (uint32_t index = 0;; ++index) {
    // Counted in characters and overwritten with the name's length by each call, so it is set back
    // to the full buffer on every pass.
    uint32_t length = 8;
    if (System().EnumValue(key, index, name, &length, nullptr, nullptr, nullptr) != kRegSuccess) {
      break;
    }
    values += std::u16string(name, length) + u",";
  }
  // The empty name adds only its comma: it leads under Wine, and on Windows it makes the double
  // comma after z.
  EXPECT_EQ(values, RunsUnderWine() ? u",a,M,z," : u"z,,M,a,");
  System().CloseKey(key);
}

// No transaction can be shared with the system registry: atomic work, and
// reads run together inside it, run alone among this process's registry
// calls, and what they wrote before a failure stays written.
TEST(SystemRegistry, AtomicWorkRunsAloneAndKeepsWhatItWroteBeforeAFailure) {
  TempRegistry registry;
  std::atomic<bool> otherWrote{false};
  // Declared outside the work because it can be joined only afterwards: a join inside would wait
  // for a thread that itself waits for the work to end.
  std::thread other;
  EXPECT_EQ(System().Atomically([&] {
    System().CloseKey(Create(platform::HKEY_CURRENT_USER, u"Batch\\First"));
    other = std::thread([&] {
      System().CloseKey(Create(platform::HKEY_CURRENT_USER, u"Batch\\Other"));
      otherWrote = true;
    });
    // Gives the other thread time to reach its call, so that the flag tells of a write held back
    // and not of a thread yet to start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(otherWrote) << "another thread's call waits for the work";
    // The nested call runs on the thread that already holds the registry, so it must not wait for
    // itself. Its kRegBusy plays the failure and comes out of both calls unchanged.
    return System().ReadTogether([] {
      System().CloseKey(Create(platform::HKEY_CURRENT_USER, u"Batch\\Second"));
      return platform::kRegBusy;
    });
  }),
            platform::kRegBusy);
  other.join();
  EXPECT_TRUE(otherWrote);
  for (const char16_t* path : {u"Batch\\First", u"Batch\\Second", u"Batch\\Other"}) {
    EXPECT_TRUE(Exists(platform::HKEY_CURRENT_USER, path)) << "a key written is kept";
  }
}

// The registry kept apart is a key of the system's, not a connection to a
// file: a key opened in one stays open in it when $KIVO_REGISTRY names
// another, while new keys open in the other.
TEST(SystemRegistry, AnOpenKeyStaysInItsRegistryWhenAnotherIsNamed) {
  TempRegistry first;
  RegistryKey key = Create(platform::HKEY_LOCAL_MACHINE, u"Kept");
  {
    TempRegistry second;
    // The handle still leads to the first registry, while the lookup by path on the next line goes
    // to the second.
    EXPECT_EQ(System().SetValue(key, u"v", platform::REG_DWORD, "\1\0\0\0", 4), kRegSuccess);
    EXPECT_FALSE(Exists(platform::HKEY_LOCAL_MACHINE, u"Kept"));
  }
  System().CloseKey(key);
  key = Create(platform::HKEY_LOCAL_MACHINE, u"Kept");
  uint32_t size = 0;
  // With no buffer given, the call only asks whether the value is there. Success proves that the
  // write made through the old handle landed in the first registry.
  EXPECT_EQ(System().QueryValue(key, u"v", nullptr, nullptr, &size), kRegSuccess);
  System().CloseKey(key);
}

TEST(SystemRegistry, SubkeysComeInCaseInsensitiveNameOrder) {
  TempRegistry registry;
  RegistryKey key = Create(platform::HKEY_CURRENT_USER, u"Order");
  // Created out of order, so that a listing by creation would give beta first and fail.
  for (const char16_t* name : {u"beta", u"Alpha", u"gamma"}) System().CloseKey(Create(key, name));
  std::u16string subkeys;
  char16_t name[32];
  for (uint32_t index = 0;; ++index) {
    uint32_t length = 32;
    if (System().EnumKey(key, index, name, &length) != kRegSuccess) break;
    subkeys += std::u16string(name, length) + u",";
  }
  EXPECT_EQ(subkeys, u"Alpha,beta,gamma,");
  System().CloseKey(key);
}

}  // namespace
}  // namespace kivo::test
