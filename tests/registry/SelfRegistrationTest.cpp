// DllRegisterServer and DllUnregisterServer: the "Kivo" value and nothing else.
#include "RegistrationFixture.h"
#include "exports/LibraryEntry.h"
#include "kivo/Exports.h"
#include "registry/KeyPaths.h"

namespace kivo::test {
namespace {

using platform::HKEY_LOCAL_MACHINE;

// Swaps gLibraryModule for the fixture's library during each test, so that DllRegisterServer has a
// module whose path, libraryName, the tests can compare with.
class SelfRegistration : public RegistrationFixture {
 protected:
  void SetUp() override {
    RegistrationFixture::SetUp();
    saved = gLibraryModule;
    gLibraryModule = library;  // this executable is no library the loader names
  }
  void TearDown() override {
    // One test leaves gLibraryModule null; putting the saved value back keeps that from reaching
    // later tests in this process.
    gLibraryModule = saved;
    RegistrationFixture::TearDown();
  }
  static HRESULT ReadLibraryValue(RegistryText* text) {
    return ReadStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, kLibraryValue}, text);
  }
  void* saved = nullptr;
};

TEST_F(SelfRegistration, RecordsTheLibrarysPathAndRemovesOnlyThatValue) {
  RegistryText text;
  ASSERT_EQ(DllRegisterServer(), S_OK);
  ASSERT_EQ(ReadLibraryValue(&text), S_OK);
  EXPECT_EQ(text.view(), libraryName);
  EXPECT_EQ(DllRegisterServer(), S_OK);
  // Neighbours that unregistering must spare: a second value in the same key, then a module and a
  // class entry.
  ASSERT_EQ(WriteStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue}, u"/opt"), S_OK);
  BeginPass(1, library);
  ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
  ASSERT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), S_OK);

  EXPECT_EQ(DllUnregisterServer(), S_OK);
  // The key is still there, holding kRootDirValue, so E_UNEXPECTED here means that the value alone
  // is gone.
  EXPECT_EQ(ReadLibraryValue(&text), E_UNEXPECTED);
  EXPECT_EQ(ReadStringValue(HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue}, &text), S_OK);
  EXPECT_TRUE(ReadEntry(kModulesKey, kModuleA).exists);
  EXPECT_TRUE(ReadEntry(kClassesKey, kClass).exists);
  EXPECT_EQ(DllUnregisterServer(), S_OK);  // no value
}

TEST_F(SelfRegistration, UnregisteringWithoutTheKeyChangesNothing) {
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  // Unregistering must not create the key while looking for a value to delete.
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kZentrovaKey}, KEY_READ)));
}

TEST_F(SelfRegistration, FailsWhenThePathIsMissing) {
  gLibraryModule = nullptr;
  // Without a module there is no path to record, and the failure must not leave an empty key
  // behind.
  EXPECT_EQ(DllRegisterServer(), KIVO_E_CANNOT_REGISTER);
  EXPECT_FALSE(ScopedKey(OpenKeyPath(HKEY_LOCAL_MACHINE, {kZentrovaKey}, KEY_READ)));
}

#ifndef _WIN32
TEST_F(SelfRegistration, FailsWhenTheRegistryIsMissing) {
  // Nothing can create a directory under /proc, so the registry file can be neither opened nor
  // made.
  ScopedEnvironment unusable("KIVO_REGISTRY", "/proc/kivo-cannot-be-here/registry.db");
  EXPECT_EQ(DllRegisterServer(), KIVO_E_CANNOT_REGISTER);
  // Unlike registering, this succeeds: with no registry there is no value left to remove.
  EXPECT_EQ(DllUnregisterServer(), S_OK);
}
#else
// The system registry is always there: a registry named where no file
// could be is a key kept apart like any other.
TEST_F(SelfRegistration, TheSystemRegistryIsThereWhateverNamesIt) {
  ScopedEnvironment anywhere("KIVO_REGISTRY", (registry.folder() / "missing/registry.db").string());
  EXPECT_EQ(DllRegisterServer(), S_OK);
  RegistryText text;
  EXPECT_EQ(ReadLibraryValue(&text), S_OK);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
}
#endif

}  // namespace
}  // namespace kivo::test
