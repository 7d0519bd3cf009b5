// The registry service on the system registry: each $KIVO_REGISTRY keeps
// both roots apart, and the layer's own handles behave as on every system.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Registry.h"
#include "TestEnvironment.h"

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

Registry& System() { return Seam<Registry>::Get(); }

RegistryKey Create(RegistryKey parent, const char16_t* path) {
  RegistryKey key = platform::kNoKey;
  EXPECT_EQ(System().CreateKey(parent, path, 0, &key), kRegSuccess) << "creating a key";
  return key;
}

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
  EXPECT_NE(second, first);
  System().CloseKey(second);
}

TEST(SystemRegistry, ATooSmallBufferGetsTheSizeAndStaysAsItWas) {
  TempRegistry registry;
  RegistryKey key = Create(platform::HKEY_CURRENT_USER, u"Sizes");
  const char16_t text[] = u"twelve chars";
  ASSERT_EQ(System().SetValue(key, u"text", platform::REG_SZ, text, sizeof text), kRegSuccess);
  char buffer[8] = "unused!";
  uint32_t size = sizeof buffer;
  uint32_t type = 0;
  EXPECT_EQ(System().QueryValue(key, u"text", &type, buffer, &size), kRegMoreData);
  EXPECT_EQ(size, sizeof text);
  EXPECT_STREQ(buffer, "unused!");
  char16_t whole[16] = {};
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
  EXPECT_EQ(System().DeleteKey(platform::HKEY_CURRENT_USER, nullptr), kRegInvalidParameter);
}

// (Values come in name order under Wine, in writing order on Windows.)
TEST(SystemRegistry, SubkeysComeInCaseInsensitiveNameOrder) {
  TempRegistry registry;
  RegistryKey key = Create(platform::HKEY_CURRENT_USER, u"Order");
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
