// FindClassModule: the class entry's braced text, the module key fallback.
#include "RegistrationFixture.h"
#include "registry/KeyPaths.h"

namespace kivo::test {
namespace {

using platform::HKEY_LOCAL_MACHINE;

// Checks how the host turns an identifier into a module identifier: from the default value of the
// class's key or, when there is no class key, from a module key under that same identifier. Each
// test writes its keys through the registry helpers first and then asks FindClassModule, comparing
// both the result code and the identifier handed back.
class Lookup : public RegistrationFixture {
 protected:
  void SetClassValue(const char16_t* text) {
    ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE,
                               {kClassesKey, Text(kClass).c_str(), kDefaultValue}, text),
              S_OK);
  }
};

TEST_F(Lookup, TheClassEntryNamesItsModuleWithOrWithoutBraces) {
  struct Case {
    const char16_t* value;
    HRESULT result;
  } cases[] = {
      {u"{1C2B8A33-56F4-49A3-81D3-48EEB5742AEE}", S_OK},
      {u"1C2B8A33-56F4-49A3-81D3-48EEB5742AEE", S_OK},
      {u"{1c2b8a33-56f4-49a3-81d3-48eeb5742aee", S_OK},
      {u"1C2B8A33-56F4-49A3-81D3-48EEB5742AEE}", S_OK},
      {u"", REGDB_E_CLASSNOTREG},
      {u"{", REGDB_E_CLASSNOTREG},
      {u"{}", REGDB_E_CLASSNOTREG},
      {u"{1C2B8A33-56F4-49A3-81D3-48EEB5742AE}", REGDB_E_CLASSNOTREG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value, c.value + std::u16string_view(c.value).size()));
    SetClassValue(c.value);
    // Preset to a module no case names, so a refused lookup, such as that of "{}", is seen to
    // leave the output as it was.
    GUID found = kModuleB;
    EXPECT_EQ(host->FindClassModule(&kClass, &found), c.result);
    EXPECT_EQ(found, c.result == S_OK ? kModuleA : kModuleB);
  }
}

TEST_F(Lookup, AModuleKeyServesItsOwnIdentifier) {
  GUID found{};
  // Asked before the key exists, so that the later success can come from the module key alone.
  EXPECT_EQ(host->FindClassModule(&kModuleB, &found), REGDB_E_CLASSNOTREG);
  ScopedKey created(CreateKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey, Text(kModuleB).c_str()}));
  ASSERT_TRUE(created);
  EXPECT_EQ(host->FindClassModule(&kModuleB, &found), S_OK);
  EXPECT_EQ(found, kModuleB);
}

TEST_F(Lookup, AClassKeyWithoutItsDefaultValueIsNotRegistered) {
  // Writing the version creates the class key but no default value. The key's presence alone then
  // rules out the module key fallback.
  ASSERT_EQ(
      WriteDwordValue(HKEY_LOCAL_MACHINE, {kClassesKey, Text(kClass).c_str(), kVersionValue}, 1),
      S_OK);
  // Even when a module key of the same identifier exists.
  ScopedKey created(CreateKeyPath(HKEY_LOCAL_MACHINE, {kModulesKey, Text(kClass).c_str()}));
  GUID found{};
  EXPECT_EQ(host->FindClassModule(&kClass, &found), REGDB_E_CLASSNOTREG);
}

// The lookup does not check that the module is registered; loading does.
TEST_F(Lookup, TheModuleNamedNeedNotBeRegistered) {
  SetClassValue(Text(kModuleB).c_str());
  GUID found{};
  EXPECT_EQ(host->FindClassModule(&kClass, &found), S_OK);
  EXPECT_EQ(found, kModuleB);
}

}  // namespace
}  // namespace kivo::test
