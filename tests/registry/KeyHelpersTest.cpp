// The key helpers on a real registry: paths, values, limits, deletion.
#include <gtest/gtest.h>

#include <string>

using namespace std::string_literals;

#ifndef _WIN32
#include "HandEdit.h"
#endif
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "kivo/HResult.h"
#include "registry/KeyDeletion.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo {
namespace {

using platform::HKEY_CURRENT_USER;
using platform::HKEY_LOCAL_MACHINE;
using platform::kRegSuccess;
using platform::Registry;
using platform::Seam;

class KeyHelpers : public ::testing::Test {
 protected:
  test::TempRegistry file;
  Registry& registry = Seam<Registry>::Get();

  // The stored type and bytes of a value, through the platform directly.
  std::pair<uint32_t, std::string> Stored(const char16_t* key, const char16_t* name) {
    ScopedKey opened(OpenKeyPath(HKEY_LOCAL_MACHINE, {key}, KEY_READ));
    // Type 0 with a readable marker, so a failed comparison shows whether the key or the value was
    // missing.
    if (!opened) return {0, "<no key>"};
    uint32_t type = 0, size = 0;
    // A first query without a buffer fetches only type and size; the second fills a string of
    // exactly that size, terminator included.
    if (registry.QueryValue(opened.get(), name, &type, nullptr, &size) != kRegSuccess) {
      return {0, "<no value>"};
    }
    std::string bytes(size, '\0');
    registry.QueryValue(opened.get(), name, nullptr, bytes.data(), &size);
    return {type, bytes};
  }
  uint32_t SubkeyCount(const RegistryPath& keys) {
    ScopedKey opened(OpenKeyPath(HKEY_LOCAL_MACHINE, keys, KEY_READ));
    // A number no test expects, so a key that does not open cannot pass for one without subkeys.
    uint32_t count = 999;
    if (opened) registry.QueryInfoKey(opened.get(), &count, nullptr);
    return count;
  }
};

TEST_F(KeyHelpers, StringValuesAreStoredWithTheirTerminator) {
  // The last component names the value and those before it the key, here A\B\C, which the write
  // creates along with its parents.
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {u"A\\B", u"C", u"text"}, u"abc"), S_OK);
  // Three characters and the terminator at two bytes each make 8. The length is passed because the
  // bytes contain NULs.
  EXPECT_EQ(Stored(u"A\\B\\C", u"text"),
            (std::pair<uint32_t, std::string>{platform::REG_SZ, std::string("a\0b\0c\0\0\0", 8)}));
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {u"A", u""}, u""), S_OK);
  EXPECT_EQ(Stored(u"A", u""),
            (std::pair<uint32_t, std::string>{platform::REG_SZ, std::string("\0\0", 2)}));
  RegistryText text;
  // Written as A\B\C and text, read in the other case: key and value names match regardless of
  // case.
  ASSERT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {u"a\\b\\c", u"TEXT"}, &text), S_OK);
  EXPECT_EQ(text.view(), u"abc");
}

TEST_F(KeyHelpers, DwordValuesAreFourLittleEndianBytes) {
  // The high bit is set and the outer bytes differ, so a wrong byte order or a lost top bit would
  // show.
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"D", u"version"}, 0x80000001u), S_OK);
  // The s suffix keeps all four bytes; as a plain C string the text would end after \x01.
  EXPECT_EQ(Stored(u"D", u"version"),
            (std::pair<uint32_t, std::string>{platform::REG_DWORD, "\x01\0\0\x80"s}));
  uint32_t version = 0;
  ASSERT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"D", u"version"}, &version), S_OK);
  EXPECT_EQ(version, 0x80000001u);
  // A value too long for 4 bytes, or a missing one, leaves the variable.
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {u"D", u"text"}, u"abc"), S_OK);
  // "abc" is stored as 8 bytes, twice what the variable holds.
  EXPECT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"D", u"text"}, &version), E_UNEXPECTED);
  EXPECT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"D", u"missing"}, &version), E_UNEXPECTED);
  EXPECT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"Nowhere", u"version"}, &version), E_UNEXPECTED);
  EXPECT_EQ(version, 0x80000001u);
}

TEST_F(KeyHelpers, StringReadsAreBoundedBy520Bytes) {
  RegistryText text;
  text.Assign(u"before");
  std::u16string longest(259, u'x');  // 520 bytes with the terminator
  ASSERT_EQ(WriteStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"v"}, longest.c_str()), S_OK);
  ASSERT_EQ(ReadStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"v"}, &text), S_OK);
  EXPECT_EQ(text.view(), longest);
  std::u16string tooLong(260, u'y');  // 522 bytes
  // The write succeeds, as the limit applies to reading: 260 characters and the terminator are 522
  // bytes, which the read below refuses.
  ASSERT_EQ(WriteStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"v"}, tooLong.c_str()), S_OK);
  EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"v"}, &text), E_UNEXPECTED);
  // A failed read leaves the text of the last successful one.
  EXPECT_EQ(text.view(), longest);
  EXPECT_EQ(ReadStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"none"}, &text), E_UNEXPECTED);
  // 520 bytes of data with no terminator read as 260 characters; a value
  // with a NUL inside ends there.
  ScopedKey key(CreateKeyPath(HKEY_CURRENT_USER, {kZentrovaKey}));
  std::u16string unterminated(260, u'z');
  // Stored as REG_BINARY and still read as text: the read goes by the bytes, not by the type.
  ASSERT_EQ(registry.SetValue(key.get(), u"raw", platform::REG_BINARY, unterminated.data(), 520),
            kRegSuccess);
  ASSERT_EQ(ReadStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"raw"}, &text), S_OK);
  EXPECT_EQ(text.view(), unterminated);
  // The 10 bytes are the five units a, b, NUL, c, d, without the literal's own terminator.
  ASSERT_EQ(registry.SetValue(key.get(), u"raw", platform::REG_SZ, u"ab\0cd", 10), kRegSuccess);
  ASSERT_EQ(ReadStringValue(HKEY_CURRENT_USER, {kZentrovaKey, u"raw"}, &text), S_OK);
  EXPECT_EQ(text.view(), u"ab");
}

TEST_F(KeyHelpers, ValueNamesHoldAtMost259Characters) {
  std::u16string longest(259, u'n'), tooLong(260, u'n');
  EXPECT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"N", longest.c_str()}, 1), S_OK);
  // Unlike an overlong text, an overlong name is refused on writing: 259 characters and a
  // terminator fill 260 units, and this has one more.
  EXPECT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {u"N", tooLong.c_str()}, 1), E_UNEXPECTED);
  uint32_t value = 0;
  EXPECT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {u"N", longest.c_str()}, &value), S_OK);
  EXPECT_EQ(value, 1u);
}

TEST_F(KeyHelpers, OpenKeyPathFindsOnlyExistingKeys) {
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey}, KEY_READ)));
  // Creating {X} also creates the missing keys above it.
  ScopedKey created(CreateKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey, u"{X}"}));
  ASSERT_TRUE(created);
  // The same key split at another place and in lower case; only the joined path counts.
  EXPECT_TRUE(ScopedKey(
      OpenKeyPath(HKEY_LOCAL_MACHINE, {u"software", u"zentrova\\classes"}, KEY_ALL_ACCESS)));
  // The two roots are separate trees, so a key made under one is absent from the other.
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_CURRENT_USER, {kClassesKey}, KEY_READ)));
  // Components that end in a backslash, or are empty, are walked one by one.
  EXPECT_TRUE(ScopedKey(
      OpenKeyPath(HKEY_LOCAL_MACHINE, {u"Software\\", u"", u"Zentrova\\Classes\\"}, KEY_READ)));
  // One trailing backslash is accepted, but a doubled one is not skipped.
  EXPECT_FALSE(
      ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {u"Software\\\\", u"Zentrova"}, KEY_READ)));
  // A path too long to walk in one go still opens.
  std::u16string level(200, u'L');
  // Four levels of 200 characters and three separators make a path of 803 characters.
  const char16_t* deep[] = {level.c_str(), level.c_str(), level.c_str(), level.c_str()};
  ScopedKey made(CreateKeyPath(HKEY_LOCAL_MACHINE, {deep[0], deep[1], deep[2], deep[3]}));
  ASSERT_TRUE(made);
  EXPECT_TRUE(
      ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {deep[0], deep[1], deep[2], deep[3]}, KEY_READ)));
  EXPECT_TRUE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {deep[0], deep[1], deep[2]}, KEY_READ)));
}

TEST_F(KeyHelpers, DeleteSubkeysEmptiesAKeyAndKeepsItsValues) {
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, u"kept"}, u"yes"), S_OK);
  // Gives the key two direct subkeys, A and D, with A branching and two levels deep below itself.
  for (const char16_t* leaf : {u"A\\B\\C", u"A\\B2", u"D"}) {
    ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {kModulesKey, leaf, u"v"}, 1), S_OK);
  }
  // DeleteSubkeys closes the key it is given, so the opened key is passed bare and not held in a
  // ScopedKey.
  DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey}, KEY_ALL_ACCESS));
  EXPECT_EQ(SubkeyCount({kModulesKey}), 0u);
  RegistryText text;
  EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, u"kept"}, &text), S_OK);
  // A key without subkeys is only closed.
  DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey}, KEY_ALL_ACCESS));
  EXPECT_EQ(SubkeyCount({kModulesKey}), 0u);
}

#ifndef _WIN32
// Where the registry is a file: trees edited into it by hand.

// Far deeper than keys can be made now, as an older registry may hold:
// deleting it must not run the stack out.
TEST_F(KeyHelpers, DeleteSubkeysClearsATreeOfAnyDepth) {
  // Has to come before the edit: the chain hangs below the row whose folded name is MODULES, and
  // this write creates it.
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, u"kept"}, u"yes"), S_OK);
  test::EditByHand(file.file(), test::ChainOfKeys("MODULES", 15000));
  // Only the top of the chain is a direct subkey, so 1 shows that the edit took effect.
  ASSERT_EQ(SubkeyCount({kModulesKey}), 1u);
  DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey}, KEY_ALL_ACCESS));
  EXPECT_EQ(SubkeyCount({kModulesKey}), 0u);
  RegistryText text;
  EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {kModulesKey, u"kept"}, &text), S_OK);
  // The second chain uses ids 1000001 to 1015000 again, now for DeleteKeyTree, which removes the
  // Modules key too.
  test::EditByHand(file.file(), test::ChainOfKeys("MODULES", 15000));
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kModulesKey});
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey}, KEY_READ)));
}

// A tree edited into a loop (the root below one of its keys) is left, not
// walked round.
TEST_F(KeyHelpers, DeleteSubkeysEndsOnATreeThatLoops) {
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {kModulesKey, u"A\\B", u"v"}, 1), S_OK);
  // Row 1 gets the key with the highest id as its parent, which closes the circle.
  test::EditByHand(file.file(),
                   "UPDATE registry_keys SET parent = (SELECT max(id) FROM registry_keys) "
                   "WHERE id = 1");
  // Returning at all is part of the test, for this call and for the next one, which starts higher
  // up in the loop.
  DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey}, KEY_ALL_ACCESS));
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kZentrovaKey});
  EXPECT_EQ(SubkeyCount({kModulesKey}), 1u) << "a loop is never deleted in part";
}
#endif

TEST_F(KeyHelpers, DeleteKeyTreeRemovesTheKeyWithItsValues) {
  const char16_t* kClass = u"{00000000-0000-0000-0000-000000000001}";
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kClassesKey, kClass, kDefaultValue}, u"m"), S_OK);
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {kClassesKey, kClass, kVersionValue}, 3), S_OK);
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kClassesKey, kClass, kNameValue}, u"n"), S_OK);
  ASSERT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {kClassesKey, u"{other}", kVersionValue}, 3), S_OK);
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kClassesKey, kClass});
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey, kClass}, KEY_READ)));
  // Only {other} is left, so the deletion did not spill over to a sibling.
  EXPECT_EQ(SubkeyCount({kClassesKey}), 1u);
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kClassesKey, kClass});  // missing: nothing happens
  // The whole path in one component, backslashes included, reaches the same key as separate
  // components.
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {u"Software\\Zentrova\\Classes\\{other}"});
  EXPECT_EQ(SubkeyCount({kClassesKey}), 0u);
}

#ifndef _WIN32
// A registry file that cannot be opened; the system registry is always there.
TEST_F(KeyHelpers, RegistryFailuresAreReportedAsUnexpected) {
  // Nothing can create folders under /proc, not even root, so opening the file fails whoever runs
  // the test. The setting replaces the fixture's registry until the end of this test.
  test::ScopedEnvironment unusable("KIVO_REGISTRY", "/proc/kivo-cannot-be-here/registry.db");
  RegistryText text;
  uint32_t value = 7;
  EXPECT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, u"v"}, u"x"), E_UNEXPECTED);
  EXPECT_EQ(WriteDwordValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, u"v"}, 1), E_UNEXPECTED);
  EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, u"v"}, &text), E_UNEXPECTED);
  EXPECT_EQ(ReadDwordValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, u"v"}, &value), E_UNEXPECTED);
  // The failed read must leave the 7 set above.
  EXPECT_EQ(value, 7u);
  EXPECT_FALSE(ScopedKey(CreateKeyPath(HKEY_LOCAL_MACHINE, {kZentrovaKey})));
  // Reports no result, so the test is only that it returns without a registry to work on.
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kZentrovaKey});
}
#endif

}  // namespace
}  // namespace kivo
