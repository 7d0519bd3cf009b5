// The platform registry on a real file: names, levels, deletion, buffers, handles, files.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include "ChildProcess.h"
#endif
#include "Platform/Registry.h"
#include "TestEnvironment.h"

namespace kivo::platform {
namespace {

class RegistryService : public ::testing::Test {
 protected:
  Registry& registry = Seam<Registry>::Get();
  test::TempRegistry file;

  // Checks with EXPECT because an ASSERT needs a function that returns void, so after a failure
  // the test goes on with whatever is in `key`. The caller has to close the handle.
  RegistryKey Create(RegistryKey parent, const char16_t* subkey) {
    RegistryKey key = kNoKey;
    EXPECT_EQ(registry.CreateKey(parent, subkey, 0, &key), kRegSuccess);
    return key;
  }
  // Hands the status back unchecked, since tests expect failures from it as often as successes.
  RegistryStatus Open(RegistryKey parent, const char16_t* subkey, RegistryKey* key) {
    return registry.OpenKey(parent, subkey, 0x20019, key);
  }
  // The size is in bytes and counts the closing NUL: "abc" is stored as (3 + 1) * 2 = 8 bytes. The
  // view must therefore lie over text with a NUL right after it. A failed ASSERT here leaves only
  // this helper, not the test that called it.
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
  // Two keys and a value written as one piece of work that ends with `outcome`.
  RegistryStatus WriteTwoAtomically(RegistryStatus outcome) {
    // The writes are complete by the time the work answers, so a failing `outcome` tests what
    // becomes of finished writes and not of a write that failed. Both handles are closed inside
    // the work, so none outlives a rollback.
    return registry.Atomically([&] {
      RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Batch\\First");
      SetText(key, u"a", u"1");
      registry.CloseKey(key);
      registry.CloseKey(Create(HKEY_LOCAL_MACHINE, u"Batch\\Second"));
      return outcome;
    });
  }
  // As SubkeyName, for values. The three null pointers leave out the type and the data, so only
  // the name is asked for.
  std::u16string ValueName(RegistryKey key, uint32_t index) {
    char16_t name[256];
    uint32_t length = 256;
    if (registry.EnumValue(key, index, name, &length, nullptr, nullptr, nullptr) != kRegSuccess) {
      return u"<none>";
    }
    return std::u16string(name, length);
  }
};

// `count` levels of one-letter keys, "k\\k\\...".
std::u16string Levels(size_t count) {
  // The first level gets no backslash in front, because a leading one is refused as a bad path:
  // Levels(3) is "k\\k\\k".
  std::u16string path;
  for (size_t i = 0; i < count; ++i) path += i == 0 ? u"k" : u"\\k";
  return path;
}

TEST_F(RegistryService, MultiLevelNamesCreateEachLevelAndOpenLevelByLevel) {
  RegistryKey deep = Create(HKEY_LOCAL_MACHINE, u"One\\Two\\Three");
  registry.CloseKey(deep);
  RegistryKey one = kNoKey, two = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"One", &one), kRegSuccess);
  // Opening goes on from a key below the root as well as from the root, and one backslash at the
  // end of the path is accepted.
  ASSERT_EQ(Open(one, u"Two\\Three\\", &two), kRegSuccess);
  // Starts at a wrong count so that a call that succeeds without filling it in is noticed. The
  // expected 1 is "Two" alone: "Three" lies a level further down and is not counted.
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

// A path of the wrong shape (a leading or a doubled backslash) and a name that is too long are
// refused with different statuses. The length limit is tried on both sides: 256 characters fail,
// 255 are created.
TEST_F(RegistryService, BadSubkeyNamesAreRefused) {
  RegistryKey key = kNoKey;
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"\\Leading", 0, &key), kRegBadPathName);
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"A\\\\B", 0, &key), kRegBadPathName);
  std::u16string tooLong(256, u'k');
  EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, tooLong.c_str(), 0, &key), kRegInvalidParameter);
  std::u16string longest(255, u'k');
  key = Create(HKEY_LOCAL_MACHINE, longest.c_str());
  EXPECT_EQ(registry.CloseKey(key), kRegSuccess);
  // The first close ended the handle, so closing it again is answered with an error and does no
  // harm to the registry.
  EXPECT_EQ(registry.CloseKey(key), kRegInvalidHandle);
}

TEST_F(RegistryService, KeysLieAtMost512LevelsBelowTheirRoot) {
  RegistryKey deepest = Create(HKEY_LOCAL_MACHINE, Levels(512).c_str());
  RegistryKey key = kNoKey;
  // `deepest` lies at level 512, so a single further level would be the 513th.
  EXPECT_EQ(registry.CreateKey(deepest, u"one more", 0, &key), kRegInvalidParameter);
  EXPECT_EQ(registry.CreateKey(HKEY_CURRENT_USER, Levels(513).c_str(), 0, &key),
            kRegInvalidParameter);
  EXPECT_EQ(key, kNoKey);
  // The limit counts from the root and not from the key the call starts at: from level 500, 13
  // more levels make 513 and are refused, while 12 make 512 and are created.
  RegistryKey middle = Create(HKEY_LOCAL_MACHINE, Levels(500).c_str());
  EXPECT_EQ(registry.CreateKey(middle, Levels(13).c_str(), 0, &key), kRegInvalidParameter);
  registry.CloseKey(Create(middle, Levels(12).c_str()));
  // What exists opens as ever, by either call.
  registry.CloseKey(Create(HKEY_LOCAL_MACHINE, Levels(512).c_str()));
  registry.CloseKey(middle);
  registry.CloseKey(deepest);
}

TEST_F(RegistryService, NamesAreCaseInsensitiveAndKeepTheirFirstCase) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Software\\MixedCase");
  SetText(key, u"Value", u"first");
  // Names the same value as the line before, so it replaces the data. The checks below expect one
  // value, holding "second", that is still spelled "Value" as it was first written.
  SetText(key, u"VALUE", u"second");
  RegistryKey again = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"SOFTWARE\\mixedcase", &again), kRegSuccess);
  char16_t data[16];
  // The size is in bytes, 32 for these 16 characters, unlike the name lengths passed to EnumKey
  // and EnumValue, which count characters.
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
  // Each letter has the opposite case of the one stored, so folding is tried from capital to small
  // and from small to capital.
  EXPECT_EQ(Open(software, u"\u00E9T\u00C9", &accented), kRegSuccess);
  for (RegistryKey k : {key, again, software, accented}) registry.CloseKey(k);
}

TEST_F(RegistryService, SubkeysEnumerateInNameOrder) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Order");
  // Created out of order and closed at once. The expected a, b, C is an order that ignores case;
  // by character code "C" would come first.
  for (const char16_t* name : {u"b", u"C", u"a"}) registry.CloseKey(Create(key, name));
  EXPECT_EQ(SubkeyName(key, 0), u"a");
  EXPECT_EQ(SubkeyName(key, 1), u"b");
  EXPECT_EQ(SubkeyName(key, 2), u"C");
  char16_t name[4];
  uint32_t length = 4;
  // Three subkeys have the indexes 0 to 2, so 3 is the first one past the end. That has a status
  // of its own, apart from the one for a buffer that is too small.
  EXPECT_EQ(registry.EnumKey(key, 3, name, &length), kRegNoMoreItems);
  length = 1;  // no room for "a" and its NUL
  EXPECT_EQ(registry.EnumKey(key, 0, name, &length), kRegMoreData);
  registry.CloseKey(key);
}

#ifndef _WIN32
// Wine lists a key's values in name order (tests/windows/SystemRegistryTest.cpp).
TEST_F(RegistryService, ValuesEnumerateInWritingOrder) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Order");
  // The unnamed value u"" is written between two named ones to show that it takes its place in the
  // order like the others and is not moved to the front.
  for (const char16_t* value : {u"z", u"", u"m"}) SetText(key, value, u"x");
  SetText(key, u"z", u"rewritten keeps its place");
  std::vector<std::u16string> names;
  // Ends at the first status that is not success, so an error cuts the list short and shows up in
  // the comparison below.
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

// Another process and a rollback between steps: both POSIX only here.
// Each step reads the key as it is at that step, whoever changed it since
// the step before.
TEST_F(RegistryService, EnumerationFollowsChangesBetweenSteps) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Steps");
  for (const char16_t* name : {u"v0", u"v1", u"v2", u"v3", u"v4"}) SetText(key, name, u"x");
  for (const char16_t* name : {u"a", u"b", u"c", u"d"}) registry.CloseKey(Create(key, name));
  // Steps to index 1 in both lists before anything changes, so that a position remembered from
  // these calls would be out of date after the deletes.
  EXPECT_EQ(ValueName(key, 0), u"v0");
  EXPECT_EQ(ValueName(key, 1), u"v1");
  EXPECT_EQ(SubkeyName(key, 0), u"a");
  EXPECT_EQ(SubkeyName(key, 1), u"b");
  // A write of this process between steps.
  ASSERT_EQ(registry.DeleteValue(key, u"v0"), kRegSuccess);
  ASSERT_EQ(registry.DeleteKey(key, u"a"), kRegSuccess);
  // Without "v0" the values are v1, v2, v3, v4, so index 2 is "v3". Without "a" the subkeys are b,
  // c, d, so index 2 is "d".
  EXPECT_EQ(ValueName(key, 2), u"v3");
  EXPECT_EQ(SubkeyName(key, 2), u"d");
  // Another process's write between two asks for the same index.
  EXPECT_EQ(ValueName(key, 3), u"v4");
  // The child opens the key for itself and deletes "v1". Its exit code tells a failed open (1)
  // from a failed delete (2).
  EXPECT_EQ(test::ExitCodeOf(test::Child([] {
              Registry& child = Seam<Registry>::Get();
              RegistryKey steps = kNoKey;
              if (child.OpenKey(HKEY_LOCAL_MACHINE, u"Steps", 0, &steps) != kRegSuccess) return 1;
              return child.DeleteValue(steps, u"v1") == kRegSuccess ? 0 : 2;
            })),
            0);
  // What is left is v2, v3, v4: index 3, which gave "v4" just before, is now past the end, and
  // "v4" has moved to index 2.
  EXPECT_EQ(ValueName(key, 3), u"<none>");
  EXPECT_EQ(ValueName(key, 2), u"v4");
  // Writes undone by a rollback between steps.
  EXPECT_EQ(registry.Atomically([&] {
    SetText(key, u"gone", u"x");
    // Inside the transaction the list already shows its own writes: v2, v3, v4, gone. Once "v2" is
    // deleted, index 0 is "v3".
    EXPECT_EQ(ValueName(key, 3), u"gone");
    EXPECT_EQ(registry.DeleteValue(key, u"v2"), kRegSuccess);
    EXPECT_EQ(ValueName(key, 0), u"v3");
    // Any status but success makes Atomically undo the work; this one is also what the call must
    // answer. Afterwards the values are v2, v3, v4 again, so index 1 is "v3" and index 3 is empty.
    return kRegBusy;
  }),
            kRegBusy);
  EXPECT_EQ(ValueName(key, 1), u"v3");
  EXPECT_EQ(ValueName(key, 3), u"<none>");
  // Two keys stepped through in turn, one of them changed between steps.
  RegistryKey other = Create(HKEY_LOCAL_MACHINE, u"Other");
  for (const char16_t* name : {u"x", u"y", u"z"}) registry.CloseKey(Create(other, name));
  // The steps alternate between the keys, so a position kept for one must not be used for the
  // other. Deleting "x" leaves y, z in `other`, where index 1 is "z", while `key` still has b, c,
  // d.
  EXPECT_EQ(SubkeyName(key, 0), u"b");
  EXPECT_EQ(SubkeyName(other, 0), u"x");
  EXPECT_EQ(SubkeyName(key, 1), u"c");
  ASSERT_EQ(registry.DeleteKey(other, u"x"), kRegSuccess);
  EXPECT_EQ(SubkeyName(other, 1), u"z");
  EXPECT_EQ(SubkeyName(key, 2), u"d");
  registry.CloseKey(other);
  registry.CloseKey(key);
}
#endif  // _WIN32

TEST_F(RegistryService, QueryIntoASmallBufferFailsAndLeavesItAlone) {
  RegistryKey key = Create(HKEY_CURRENT_USER, u"Buffers");
  SetText(key, u"text", u"abc");
  uint32_t type = 0, size = 0;
  // A null buffer asks for the type and size only and succeeds. The 8 bytes are three letters and
  // the NUL, two bytes each.
  ASSERT_EQ(registry.QueryValue(key, u"text", &type, nullptr, &size), kRegSuccess);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 8u);
  // Room for 6 bytes where 8 are needed. The "q" filling shows whether a part of the data was
  // copied before the call failed.
  char16_t small[3] = {u'q', u'q', u'q'};
  size = sizeof small;
  EXPECT_EQ(registry.QueryValue(key, u"text", nullptr, small, &size), kRegMoreData);
  // A call that fails for lack of room still reports the size needed, so a caller can make a
  // buffer of that size and ask again.
  EXPECT_EQ(size, 8u);
  EXPECT_EQ(std::u16string_view(small, 3), u"qqq");
  EXPECT_EQ(registry.QueryValue(key, u"missing", nullptr, nullptr, &size), kRegNotFound);
  EXPECT_EQ(registry.DeleteValue(key, u"TEXT"), kRegSuccess);
  EXPECT_EQ(registry.DeleteValue(key, u"text"), kRegNotFound);
  // One byte more than the largest value allowed. The refusal comes as a bad parameter and not as
  // a storage error.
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
  // The key goes with everything below it although `child` is an open handle on its grandchild. A
  // second delete finds nothing.
  EXPECT_EQ(registry.DeleteKey(parent, u"Child"), kRegSuccess);
  EXPECT_EQ(registry.DeleteKey(parent, u"Child"), kRegNotFound);
  uint32_t size = 0;
  // A handle whose key was deleted answers with a status of its own, so a caller can tell it from
  // a missing value (kRegNotFound) and from a closed handle (kRegInvalidHandle). Reading, writing
  // and creating below it are all refused this way.
  EXPECT_EQ(registry.QueryValue(child, u"v", nullptr, nullptr, &size), kRegKeyDeleted);
  EXPECT_EQ(registry.SetValue(child, u"v", REG_SZ, u"2", 4), kRegKeyDeleted);
  RegistryKey orphan = kNoKey;
  EXPECT_EQ(registry.CreateKey(child, u"Below", 0, &orphan), kRegKeyDeleted);
  // Recreating the key gives a new, empty one.
  RegistryKey recreated = Create(parent, u"Child\\Grandchild");
  // The old value "v" must not come back with the name: the key is found, the value is not.
  EXPECT_EQ(registry.QueryValue(recreated, u"v", nullptr, nullptr, &size), kRegNotFound);
  // The recreated "Child" sorts before "Sibling" at index 0, and the delete left the sibling
  // alone.
  EXPECT_EQ(SubkeyName(parent, 1), u"Sibling");
  // An empty path names the root itself, which cannot be deleted.
  EXPECT_EQ(registry.DeleteKey(HKEY_LOCAL_MACHINE, u""), kRegInvalidParameter);
  for (RegistryKey k : {parent, child, sibling, recreated}) registry.CloseKey(k);
}

TEST_F(RegistryService, WritesPersistAcrossAChangeOfRegistry) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Persist");
  SetText(key, u"", u"kept");
  // Asked of the root, not of the key that was written, and before the registry is changed below.
  ASSERT_EQ(registry.FlushKey(HKEY_LOCAL_MACHINE), kRegSuccess);
  registry.CloseKey(key);
  {
    // Takes the place of `file` as the current registry until the end of this block. The key must
    // be missing there and be back afterwards.
    test::TempRegistry other;
    RegistryKey none = kNoKey;
    EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Persist", &none), kRegNotFound);
  }
  RegistryKey reopened = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Persist", &reopened), kRegSuccess);
  char16_t data[8];
  uint32_t size = sizeof data;
  // A null name reads the unnamed value, the same one that was written above under u"".
  ASSERT_EQ(registry.QueryValue(reopened, nullptr, nullptr, data, &size), kRegSuccess);
  EXPECT_EQ(std::u16string(data), u"kept");
  registry.CloseKey(reopened);
}

#ifndef _WIN32
// On Windows a key stays open in the registry it was opened in
// (tests/windows/SystemRegistryTest.cpp).
TEST_F(RegistryService, PointingAtAnotherFileDropsEveryOpenHandle) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Persist");
  test::TempRegistry other;
  uint32_t size = 0;
  // The key itself still exists in the first file; it is the handle that has gone, hence an
  // invalid handle and not a deleted key. For the same reason the test does not close it.
  EXPECT_EQ(registry.QueryValue(key, u"", nullptr, nullptr, &size), kRegInvalidHandle);
}
#endif  // _WIN32

// Atomic work's own outcome comes back, and what succeeded is all written,
// on every system.
TEST_F(RegistryService, AtomicWorkAnswersItsOutcomeAndKeepsASuccess) {
  // Work that touches no key at all: its status must come back as it is, not turned into a general
  // failure.
  EXPECT_EQ(registry.Atomically([] { return kRegInvalidParameter; }), kRegInvalidParameter);
  EXPECT_EQ(WriteTwoAtomically(kRegSuccess), kRegSuccess);
  RegistryKey key = kNoKey;
  ASSERT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\First", &key), kRegSuccess);
  uint32_t size = 0;
  EXPECT_EQ(registry.QueryValue(key, u"a", nullptr, nullptr, &size), kRegSuccess);
  registry.CloseKey(key);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\Second", &key), kRegSuccess);
  registry.CloseKey(key);
}

// Reads run together may write: the write goes ahead at once, is seen by
// the reads after it, and stays when the work fails.
TEST_F(RegistryService, ReadsTogetherMayWrite) {
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Together");
  char16_t data[8];
  uint32_t size = sizeof data;
  EXPECT_EQ(registry.ReadTogether([&] {
    EXPECT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegNotFound);
    SetText(key, u"v", u"1");
    // The size is both input and output, so it has to be set to the full buffer again before each
    // query.
    size = sizeof data;
    EXPECT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegSuccess);
    // The same status from Atomically would mean a rollback on a registry file. Here it is only
    // passed on, and the query after the call still finds "1".
    return kRegNotFound;
  }),
            kRegNotFound);
  size = sizeof data;
  ASSERT_EQ(registry.QueryValue(key, u"v", nullptr, data, &size), kRegSuccess);
  EXPECT_EQ(std::u16string(data), u"1");
  registry.CloseKey(key);
}

#ifndef _WIN32
// The system registry has no transaction to share: there work that fails
// keeps what it wrote (tests/windows/SystemRegistryTest.cpp).
TEST_F(RegistryService, AtomicWorkIsAllOrNothing) {
  // The failing run comes first, so that anything found afterwards could only be left over from
  // it. The second run then shows that the same keys can still be created after a rollback.
  EXPECT_EQ(WriteTwoAtomically(kRegInvalidParameter), kRegInvalidParameter);
  RegistryKey key = kNoKey;
  // "Batch" was never asked for by itself, only made on the way to "Batch\\First". Levels made
  // like that are undone too.
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch", &key), kRegNotFound);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\First", &key), kRegNotFound)
      << "a key created and rolled back is not found by its whole path";
  EXPECT_EQ(WriteTwoAtomically(kRegSuccess), kRegSuccess);
  EXPECT_EQ(Open(HKEY_LOCAL_MACHINE, u"Batch\\Second", &key), kRegSuccess);
  registry.CloseKey(key);
}

// Reads run together inside a transaction join it.
TEST_F(RegistryService, ReadsTogetherJoinATransaction) {
  // Created before the transaction, so the rollback leaves the key in place and the last query can
  // tell a missing value from a missing key.
  RegistryKey key = Create(HKEY_LOCAL_MACHINE, u"Together");
  char16_t data[8];
  // The result is turned round on purpose. If the innermost read sees the uncommitted "w", the
  // work answers kRegInvalidParameter, which both rolls back and is the status expected. If the
  // read fails, the work answers kRegBusy and the test fails.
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
#endif  // _WIN32

#ifndef _WIN32
// The registry file: there is none on Windows, where the system keeps the registry.

// The file's location comes from the environment; missing folders are made.
TEST(RegistryLocationTest, DefaultFileLiesUnderTheDataHomeOrHome) {
  test::TempDirectory folder;
  // KIVO_REGISTRY would name the file outright, so it must be out of the way for the default
  // location to be used.
  test::ScopedEnvironment noExplicit("KIVO_REGISTRY", std::nullopt);
  Registry& registry = Seam<Registry>::Get();
  // A data home that is a relative path counts as none, as the XDG base directory rules ask, so
  // the last two cases lead to the same file under HOME.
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
    // Creating a key is what makes the missing folders and the file; nothing in the test creates
    // them beforehand.
    ASSERT_EQ(registry.CreateKey(HKEY_CURRENT_USER, u"Here", 0, &key), kRegSuccess);
    registry.CloseKey(key);
    EXPECT_TRUE(std::filesystem::exists(c.expected)) << c.expected;
  }
}

// ":memory:" or a "file:" URI names a file like any other name.
TEST(RegistryLocationTest, TheVariableAlwaysNamesAFile) {
  test::TempDirectory folder;
  std::filesystem::path before = std::filesystem::current_path();
  // The names below are relative, so the files are made in the current folder. That setting
  // belongs to the whole process and is put back at the end, for the tests that follow and before
  // the folder goes.
  std::filesystem::current_path(folder.path());
  Registry& registry = Seam<Registry>::Get();
  // SQLite can read names like these as a database in memory, which would be lost with its
  // connection. The key is therefore looked up again after another registry has been in use.
  for (const char* name : {":memory:", "file::memory:", "file:kept.db?mode=memory"}) {
    SCOPED_TRACE(name);
    {
      test::ScopedEnvironment variable("KIVO_REGISTRY", name);
      RegistryKey key = kNoKey;
      ASSERT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"Kept", 0, &key), kRegSuccess);
      registry.CloseKey(key);
    }
    {
      test::TempRegistry elsewhere;  // drops the connection
      RegistryKey key = kNoKey;
      EXPECT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, u"Kept", 0, &key), kRegNotFound);
    }
    test::ScopedEnvironment variable("KIVO_REGISTRY", name);
    RegistryKey key = kNoKey;
    EXPECT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, u"Kept", 0, &key), kRegSuccess);
    registry.CloseKey(key);
    // The file carries the whole text as its name, "?mode=memory" included; nothing is cut off or
    // read as an option.
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / name));
  }
  std::filesystem::current_path(before);
}

// Why a file cannot serve is told apart, and said in words after its name.
TEST(RegistryFileTest, EachFailureIsToldByItsCause) {
  test::TempDirectory folder;
  { std::ofstream(folder / "text.db") << std::string(5000, 'x'); }
  // In the last case "text.db" is an ordinary file, so no folder can be made below it.
  struct Case {
    std::filesystem::path file;
    RegistryStatus status;
    std::string words;
  } cases[] = {
      {folder.path(), kRegIsDirectory, "a directory, not a registry file"},
      {folder / "text.db", kRegBadDatabase, "not a registry file"},
      {folder / "text.db/below/registry.db", kRegPathNotFound, "its folder cannot be created"},
  };
  Registry& registry = Seam<Registry>::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    test::ScopedEnvironment variable("KIVO_REGISTRY", c.file.string());
    RegistryKey key = kNoKey;
    EXPECT_EQ(registry.CreateKey(HKEY_LOCAL_MACHINE, u"Key", 0, &key), c.status);
    // Opening must give the same cause as creating. A plain kRegNotFound would make an unusable
    // registry look like one without the key.
    EXPECT_EQ(registry.OpenKey(HKEY_LOCAL_MACHINE, u"Key", 0, &key), c.status);
    // Asked while the variable is still set: the call is given only the status, yet its text
    // starts with the name of the file.
    EXPECT_EQ(RegistryFailure(c.status), c.file.string() + ": " + c.words);
  }
}

// Writes past the room left on a small file system of the test's own.
TEST(RegistryFileTest, AFullDiskIsToldAsSuch) {
  test::TempDirectory folder;
  // Runs in a child process because the separate mount namespace applies to the process that asks
  // for it, and the mount goes away with that process.
  int code = test::ExitCodeOf(test::Child([&] {
    // The order matters: first a namespace of its own, then every mount in it made private so that
    // nothing spreads back to the system, and only then the small file system. A failure at any
    // step, such as missing rights, ends in 77, which the parent turns into a skip.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount("tmpfs", folder.path().c_str(), "tmpfs", 0, "size=256k") != 0) {
      return 77;
    }
    test::ScopedEnvironment variable("KIVO_REGISTRY", (folder / "registry.db").string());
    Registry& registry = Seam<Registry>::Get();
    RegistryKey key = kNoKey;
    if (registry.CreateKey(HKEY_LOCAL_MACHINE, u"Full", 0, &key) != kRegSuccess) return 11;
    // 16384 bytes a value: the first sixteen, vA to vP, already come to 262144 bytes, all that the
    // 256k file system holds. The loop therefore has to meet the full disk well before its 100
    // rounds are over, and 13 means it never did.
    std::string data(16384, 'x');
    for (char16_t i = 0; i < 100; ++i) {
      char16_t name[] = {u'v', static_cast<char16_t>(u'A' + i), 0};
      RegistryStatus status =
          registry.SetValue(key, name, REG_BINARY, data.data(), static_cast<uint32_t>(data.size()));
      if (status == kRegDiskFull) return 0;
      if (status != kRegSuccess) return 12;
    }
    return 13;
  }));
  if (code == 77) GTEST_SKIP() << "no file system of its own can be mounted here";
  EXPECT_EQ(code, 0);
}

// A file this user may read but not write, then neither, as another user's would be.
TEST(RegistryFileTest, AReadOnlyOrUnreadableFileIsToldAsSuch) {
  // A child process, because a process that has given up root cannot take it back for the tests
  // after this one. Each step has its own exit code, so the number reported tells which one
  // failed.
  int code = test::ExitCodeOf(test::Child([] {
    // Root writes any file: become nobody, whose files a mode does guard.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 10;
    // Made after the change of user, so the file belongs to that user, who can then change its
    // mode below.
    test::TempRegistry file;
    Registry& registry = Seam<Registry>::Get();
    RegistryKey key = kNoKey;
    if (registry.CreateKey(HKEY_LOCAL_MACHINE, u"Before", 0, &key) != kRegSuccess) return 11;
    registry.CloseKey(key);
    {
      test::TempRegistry elsewhere;  // drops the connection
      // Looking up a key makes the service turn to the other file; the key is not expected to
      // exist.
      if (registry.OpenKey(HKEY_LOCAL_MACHINE, u"x", 0, &key) != kRegNotFound) return 12;
    }
    std::filesystem::permissions(file.file(), std::filesystem::perms::owner_read);
    if (registry.OpenKey(HKEY_LOCAL_MACHINE, u"Before", 0, &key) != kRegSuccess) return 13;
    registry.CloseKey(key);
    // The same file has just served a read, so the refusal concerns writing alone and is told as
    // such.
    if (registry.CreateKey(HKEY_LOCAL_MACHINE, u"After", 0, &key) != kRegReadOnly) return 14;
    // Nor read: an unreadable file is no missing key.
    {
      test::TempRegistry elsewhere;
      // A file already open stays readable whatever its mode becomes. The connection has to be
      // dropped again so that the next call opens the file anew under the new mode.
      if (registry.OpenKey(HKEY_LOCAL_MACHINE, u"x", 0, &key) != kRegNotFound) return 15;
    }
    std::filesystem::permissions(file.file(), std::filesystem::perms::none);
    return registry.OpenKey(HKEY_LOCAL_MACHINE, u"Before", 0, &key) == kRegAccessDenied ? 0 : 16;
  }));
  EXPECT_EQ(code, 0);
}

// A file that is not a registry fails every operation and is not changed.
TEST(RegistryFileTest, ForeignOrCorruptFilesFailCleanly) {
  test::TempRegistry file;
  Registry& registry = Seam<Registry>::Get();
  // The second content starts with the 16 bytes that open every SQLite 3 file and goes on with
  // bytes that make no valid header. Its length is given because the text ends in a NUL that would
  // otherwise be left out.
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
      // The status does not matter here: the call is made only so that the service turns to the
      // other file.
      registry.OpenKey(HKEY_LOCAL_MACHINE, u"x", 0, &k);
    }
    RegistryKey key = kNoKey;
    RegistryStatus status = registry.CreateKey(HKEY_LOCAL_MACHINE, u"Key", 0, &key);
    EXPECT_NE(status, kRegSuccess);
    EXPECT_EQ(key, kNoKey);
    uint32_t size = 0;
    // Asked of the root, since no key could be created to ask. Reading and flushing must fail as
    // well as writing, or a caller would take the file for an empty registry.
    EXPECT_NE(registry.QueryValue(HKEY_LOCAL_MACHINE, u"v", nullptr, nullptr, &size), kRegSuccess);
    EXPECT_NE(registry.FlushKey(HKEY_LOCAL_MACHINE), kRegSuccess);
    std::ifstream in(file.file(), std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compared byte for byte after all three calls, so neither the failed create nor the flush may
    // have repaired, emptied or extended the file.
    EXPECT_EQ(after, c.content);
  }
}

#endif  // _WIN32

}  // namespace
}  // namespace kivo::platform
