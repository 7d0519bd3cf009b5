// The platform registry on a real file: names, levels, deletion, buffers, handles, files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Platform/Registry.h"
#include "TestEnvironment.h"

namespace kivo::platform {
namespace {

class RegistryService : public ::testing::Test {
 protected:
  Registry& registry = Seam<Registry>::Get();
  test::TempRegistry file;

  RegistryKey Create(RegistryKey parent, const char16_t* subkey) {
    RegistryKey key = kNoKey;
    EXPECT_EQ(registry.CreateKey(parent, subkey, 0, &key), kRegSuccess);
    return key;
  }
  RegistryStatus Open(RegistryKey parent, const char16_t* subkey, RegistryKey* key) {
    return registry.OpenKey(parent, subkey, 0x20019, key);
  }
  void SetText(RegistryKey key, const char16_t* name, std::u16string_view text) {
    ASSERT_EQ(registry.SetValue(key, name, REG_SZ, text.data(),
                                static_cast<uint32_t>((text.size() + 1) * 2)),
              kRegSuccess);
  }
  std::u16string SubkeyName(RegistryKey key, uint32_t index) {
    char16_t name[256];
    uint32_t length = 256;
    if (registry.EnumKey(key, index, name, &length) != kRegSuccess) return u"<none>";
    return std::u16string(name, length);
  }
};

TEST_F(RegistryService, MultiLevelNamesCreateEachLevelAndOpenLevelByLevel) {
  RegistryKey deep = Create(HKEY_LOCAL_MACHINE, u"One\\Two\\Three");
  registry.CloseKey(deep);
  RegistryKey one = kNoKey, two = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"One", &one), kRegSuccess);
  ASSERT_EQ(Open(one, u"Two\\Three\\", &two), kRegSuccess);
  uint32_t subkeys = 9;
  ASSERT_EQ(registry.QueryInfoKey(one, &subkeys, nullptr), kRegSuccess);
  EXPECT_EQ(subkeys, 1u);
  registry.CloseKey(one);
  registry.CloseKey(two);
  RegistryKey none = kNoKey;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"One\\Missing", &none), kRegNotFound);
  EXPECT_EQ(none, kNoKey);
  // The two roots are separate trees.
  EXPECT_EQ(Open(HKEY_CURRENT_USER, u"One", &none), kRegNotFound);
}

TEST_F(RegistryService, BadSubkeyNamesAreRefused) {
  RegistryKey key = kNoKey;
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"\\Leading", 0, &key), kRegBadPathName);
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"A\\\\B", 0, &key), kRegBadPathName);
  std::u16string tooLong(256, u'k');
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, tooLong.c_str(), 0, &key), kRegInvalidParameter);
  std::u16string longest(255, u'k');
  key = Create(HKEY_LOCAL_MACHINE, longest.c_str());
  EXPECT_EQ(registry.CloseKey(key), kRegSuccess);
  EXPECT_EQ(registry.CloseKey(key), kRegInvalidHandle);
}

TEST_F(RegistryService, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Software\\MixedCase");
  SetText(key, u"Value", u"first");
  SetText(key, u"VALUE", u"second");
  RegistryKey again = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\mixedcase", &again), kRegSuccess);
  char16_t data[16];
  uint32_t size = sizeof data;
  ASSERT_EQ(registry.QueryValue(again, u"value", nullptr, data, &size), kRegSuccess);
  EXPECT_EQ(std::u16string(data), u"second");
  char16_t name[32];
  uint32_t nameLength = 32, valueCount = 0;
  ASSERT_EQ(registry.QueryInfoKey(again, nullptr, &valueCount), kRegSuccess);
  EXPECT_EQ(valueCount, 1u);
  ASSERT_EQ(registry.EnumValue(again, 0, name, &nameLength, nullptr, nullptr, nullptr),
            kRegSuccess);
  EXPECT_EQ(std::u16string(name, nameLength), u"Value");
  RegistryKey software = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"software", &software), kRegSuccess);
  EXPECT_EQ(SubkeyName(software, 0), u"MixedCase");
  // Non-ASCII letters fold too.
  registry.CloseKey(Create(software, u"\u00C9t\u00E9"));
  RegistryKey accented = kNoKey;
  EXPECT_EQ(Open(software, u"\u00E9T\u00C9", &accented), kRegSuccess);
  for (RegistryKey k : {key, again, software, accented}) registry.CloseKey(k);
}

TEST_F(RegistryService, SubkeysEnumerateInNameOrderAndValuesInWritingOrder) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Order");
  for (const char16_t* name : {u"b", u"C", u"a"}) registry.CloseKey(Create(key, name));
  EXPECT_EQ(SubkeyName(key, 0), u"a");
  EXPECT_EQ(SubkeyName(key, 1), u"b");
  EXPECT_EQ(SubkeyName(key, 2), u"C");
  char16_t name[4];
  uint32_t length = 4;
  EXPECT_EQ(registry.EnumKey(key, 3, name, &length), kRegNoMoreItems);
  length = 1;  // no room for "a" and its NUL
  EXPECT_EQ(registry.EnumKey(key, 0, name, &length), kRegMoreData);
  for (const char16_t* value : {u"z", u"", u"m"}) SetText(key, value, u"x");
  SetText(key, u"z", u"rewritten keeps its place");
  std::vector<std::u16string> names;
  for (uint32_t i = 0;; ++i) {
    char16_t valueName[8];
    uint32_t valueLength = 8;
    if (registry.EnumValue(key, i, valueName, &valueLength, nullptr, nullptr, nullptr) !=
        kRegSuccess) {
      break;
    }
    names.emplace_back(valueName, valueLength);
  }
  EXPECT_EQ(names, (std::vector<std::u16string>{u"z", u"", u"m"}));
  registry.CloseKey(key);
}

TEST_F(RegistryService, QueryIntoASmallBufferFailsAndLeavesItAlone) {
  RegistryKey key = Create(HKEY_CURRENT_USER, u"Buffers");
  SetText(key, u"text", u"abc");
  uint32_t type = 0, size = 0;
  ASSERT_EQ(registry.QueryValue(key, u"text", &type, nullptr, &size), kRegSuccess);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);
  char16_t small[3] = {u'q', u'q', u'q'};
  size = sizeof small;
  EXPECT_EQ(registry.QueryValue(key, u"text", nullptr, small, &size), kRegMoreData);
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::u16string_view(small, 3), u"qqq");
  EXPECT_EQ(registry.QueryValue(key, u"missing", nullptr, nullptr, &size), kRegNotFound);
  EXPECT_EQ(registry.DeleteValue(key, u"TEXT"), kRegSuccess);
  EXPECT_EQ(registry.DeleteValue(key, u"text"), kRegNotFound);
  std::vector<uint8_t> huge(kMaxValueDataSize + 1);
  EXPECT_EQ(
      registry.SetValue(key, u"huge", REG_BINARY, huge.data(), static_cast<uint32_t>(huge.size())),
      kRegInvalidParameter);
  registry.CloseKey(key);
}

TEST_F(RegistryService, DeletingAKeyTakesItsValuesAndSubkeysAndInvalidatesOpenHandles) {
  RegistryKey parent = Create(HKEY_LOCAL_MACHINE, u"Parent");
  RegistryKey child = Create(parent, u"Child\\Grandchild");
  SetText(child, u"v", u"1");
  RegistryKey sibling = Create(parent, u"Sibling");
  EXPECT_EQ(registry.DeleteKey(parent, u"Child"), kRegSuccess);
  EXPECT_EQ(registry.DeleteKey(parent, u"Child"), kRegNotFound);
  uint32_t size = 0;
  EXPECT_EQ(registry.QueryValue(child, u"v", nullptr, nullptr, &size), kRegKeyDeleted);
  EXPECT_EQ(registry.SetValue(child, u"v", REG_SZ, u"2", 4), kRegKeyDeleted);
  RegistryKey orphan = kNoKey;
  EXPECT_EQ(registry.CreateKey(child, u"Below", 0, &orphan), kRegKeyDeleted);
  // Recreating the key gives a new, empty one.
  RegistryKey recreated = Create(parent, u"Child\\Grandchild");
  EXPECT_EQ(registry.QueryValue(recreated, u"v", nullptr, nullptr, &size), kRegNotFound);
  EXPECT_EQ(SubkeyName(parent, 1), u"Sibling");
  EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, u""), kRegInvalidParameter);
  for (RegistryKey k : {parent, child, sibling, recreated}) registry.CloseKey(k);
}

TEST_F(RegistryService, WritesPersistInTheFileAcrossConnections) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Persist");
  SetText(key, u"", u"kept");
  ASSERT_EQ(registry.FlushKey(HKEY_LOCAL_MACHINE), kRegSuccess);
  {
    // Pointing at another file drops the connection and every open handle.
    test::TempRegistry other;
    RegistryKey none = kNoKey;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Persist", &none), kRegNotFound);
    uint32_t size = 0;
    EXPECT_EQ(registry.QueryValue(key, u"", nullptr, nullptr, &size), kRegInvalidHandle);
  }
  RegistryKey reopened = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Persist", &reopened), kRegSuccess);
  char16_t data[8];
  uint32_t size = sizeof data;
  ASSERT_EQ(registry.QueryValue(reopened, nullptr, nullptr, data, &size), kRegSuccess);
  EXPECT_EQ(std::u16string(data), u"kept");
  registry.CloseKey(reopened);
}

TEST_F(RegistryService, AtomicWorkIsAllOrNothing) {
  auto writeTwo = [&](RegistryStatus outcome) {
    return registry.Atomically([&] {
      RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Batch\\First");
      SetText(key, u"a", u"1");
      registry.CloseKey(key);
      registry.CloseKey(Create(HKEY_LOCAL_MACHINE, u"Batch\\Second"));
      return outcome;
    });
  };
  EXPECT_EQ(writeTwo(kRegInvalidParameter), kRegInvalidParameter);
  RegistryKey key = kNoKey;
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch", &key), kRegNotFound);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\First", &key), kRegNotFound)
      << "a key created and rolled back is not found by its whole path";
  EXPECT_EQ(writeTwo(kRegSuccess), kRegSuccess);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\Second", &key), kRegSuccess);
  registry.CloseKey(key);
}

// Reads run together may write: the write goes ahead at once, is seen by
// the reads after it, and stays when the work fails. Inside a transaction
// they join it.
TEST_F(RegistryService, ReadsTogetherMayWriteAndJoinATransaction) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Together");
  char16_t data[8];
  uint32_t size = sizeof data;
  EXPECT_EQ(registry.ReadTogether([&] {
    EXPECT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegNotFound);
    SetText(key, u"v", u"1");
    size = sizeof data;
    EXPECT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegSuccess);
    return kRegNotFound;
  }),
            kRegNotFound);
  size = sizeof data;
  ASSERT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegSuccess);
  EXPECT_EQ(std::u16string(data), u"1");

  EXPECT_EQ(registry.Atomically([&] {
    return registry.ReadTogether([&] {
      SetText(key, u"w", u"2");
      return registry.ReadTogether([&] {
        uint32_t inner = sizeof data;
        return registry.QueryValue(key, u"w", nullptr, data, &inner);
      });
    }) == kRegSuccess
               ? kRegInvalidParameter
               : kRegBusy;
  }),
            kRegInvalidParameter);
  uint32_t afterRollback = sizeof data;
  EXPECT_EQ(registry.QueryValue(key, u"w", nullptr, data, &afterRollback), kRegNotFound)
      << "the write joined the transaction that failed";
  registry.CloseKey(key);
}

// The file's location comes from the environment; missing folders are made.
TEST(RegistryLocationTest, DefaultFileLiesUnderTheDataHomeOrHome) {
  test::TempDirectory folder;
  test::ScopedEnvironment noExplicit("KIVO_REGISTRY", std::nullopt);
  Registry& registry = Seam<Registry>::Get();
  struct Case {
    std::optional<std::string> dataHome;
    std::filesystem::path expected;
  } cases[] = {
      {(folder / "data").string(), folder / "data/kivo/registry.db"},
      {std::nullopt, folder / "home/.local/share/kivo/registry.db"},
      {"relative/ignored", folder / "home/.local/share/kivo/registry.db"},
  };
  test::ScopedEnvironment home("HOME", (folder / "home").string());
  for (const Case& c : cases) {
    test::ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
    RegistryKey key = kNoKey;
    ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, u"Here", 0, &key), kRegSuccess);
    registry.CloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(c.expected)) << c.expected;
  }
}

// A file that is not a registry fails every operation and is not changed.
TEST(RegistryFileTest, ForeignOrCorruptFilesFailCleanly) {
  test::TempRegistry file;
  Registry& registry = Seam<Registry>::Get();
  struct Case {
    const char* what;
    std::string content;
  } cases[] = {
      {"text", std::string(5000, 'x')},
      {"torn header", std::string("SQLite format 3\0", 16) + std::string(4000, '\xff')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(file.file());
    { std::ofstream(file.file(), std::ios::binary) << c.content; }
    // Drop the connection to the file that was replaced.
    {
      test::TempRegistry elsewhere;
      RegistryKey k = kNoKey;
      registry.OpenKey(HKEY_LOCAL_MACHINE, u"x", 0, &k);
    }
    RegistryKey key = kNoKey;
    RegistryStatus status = registry.CreateKey(HKEY_LOCAL_MACHINE, u"Key", 0, &key);
    EXPECT_NE(status, kRegSuccess);
    EXPECT_EQ(key, kNoKey);
    uint32_t size = 0;
    EXPECT_NE(registry.QueryValue(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, &size), kRegSuccess);
    EXPECT_NE(registry.FlushKey(HKEY_LOCAL_MACHINE), kRegSuccess);
    std::ifstream in(file.file(), std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, c.content);
  }
}

}  // namespace
}  // namespace kivo::platform
