// The module exports seen from outside: ModuleRegisterMe, DllCanUnloadNow, RescanModules,
// DllGetClassObject.
#include <gtest/gtest.h>

#include <string>

#include "ModuleTestSupport.h"
#include "NativeLibrary.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "TestModules.h"
#include "kivo/GuidText.h"
#include "kivo/Ref.h"

namespace kivo::test {
namespace {

using platform::HKEY_LOCAL_MACHINE;

// These tests call the exported functions as an outside program would and judge them by return
// codes, registry keys and which libraries are loaded. RegisterMe opens a library and passes its
// handle to ModuleRegisterMe; after that, classes are created through a host from GetHost or a
// factory from DllGetClassObject. DllCanUnloadNow answers S_FALSE while a host exists, so the
// tests also use it to see whether a call has released its own host.
platform::Registry& Registry() { return platform::Seam<platform::Registry>::Get(); }

// The class counts as registered if its key can be opened; the values under it are not read.
bool ClassRegistered(const GUID& clsid) {
  std::u16string path = u"Software\\Zentrova\\Classes\\" + GuidToU16String(clsid);
  platform::RegistryKey key = platform::kNoKey;
  if (Registry().OpenKey(HKEY_LOCAL_MACHINE, path.c_str(), 0x20019, &key) != 0) return false;
  Registry().CloseKey(key);
  return true;
}

// Returns void because ASSERT_EQ needs that. A failed assertion leaves only this helper, and the
// calling test goes on.
void SetRootDirectory(const std::filesystem::path& directory) {
  platform::RegistryKey key = platform::kNoKey;
  ASSERT_EQ(Registry().CreateKey(HKEY_LOCAL_MACHINE, u"Software\\Zentrova", 0x20006, &key), 0u);
  std::u16string text = U16(directory);
  // The size is in bytes and includes the terminator: a path of 9 characters gives (9 + 1) * 2 =
  // 20.
  Registry().SetValue(key, u"ROOTDIR", platform::REG_SZ, text.c_str(),
                      static_cast<uint32_t>((text.size() + 1) * sizeof(char16_t)));
  Registry().CloseKey(key);
}

bool IsLoaded(const char* path) { return IsLibraryLoaded(path); }

// Runs ModuleRegisterMe with the library's own handle, as the module would.
HRESULT RegisterMe(const char* path, uint32_t flag) {
  void* library = OpenLibrary(path);
  EXPECT_NE(library, nullptr) << LibraryError();
  HRESULT result = ModuleRegisterMe(library, flag);
  // Dropping the test's handle means that a library found loaded later is held by something else,
  // such as the host.
  CloseLibrary(library);
  return result;
}

class ModuleExports : public ::testing::Test {
 protected:
  TempRegistry registry_;
  // Declared after registry_ because its initializer uses that member's folder; members are built
  // in order of declaration and destroyed in reverse.
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", (registry_.folder() / "alerts.log").string()};
};

TEST_F(ModuleExports, OnlyTheFlagsLowByteDecidesBetweenRegisteringAndUnregistering) {
  struct Case {
    uint32_t flag;
    bool registers;
  } cases[] = {{1, true},  {0xFF, true},   {0x101, true},   {0x80, true},
               {0, false}, {0x100, false}, {0xFF00, false}, {0xFFFFFF00u, false}};
  // Only the low byte counts: 0x101 leaves 0x01 and registers, while 0x100 and 0xFF00 leave 0 and
  // unregister. 0x80 registers too, although it is negative as a signed byte.
  for (const Case& c : cases) {
    // Start from the other state; a pass reports no result of the module's own.
    ASSERT_EQ(RegisterMe(KIVO_TEST_MODULE_PAIR, c.registers ? 0 : 1), S_OK);
    // Proves that the preparing call took effect; otherwise the checks below could pass on a state
    // left by the previous case.
    ASSERT_EQ(ClassRegistered(kAlphaClass), !c.registers);
    EXPECT_EQ(RegisterMe(KIVO_TEST_MODULE_PAIR, c.flag), S_OK) << std::hex << c.flag;
    EXPECT_EQ(ClassRegistered(kAlphaClass), c.registers) << std::hex << c.flag;
    EXPECT_EQ(ClassRegistered(kBetaClass), c.registers) << std::hex << c.flag;
  }
}

TEST_F(ModuleExports, ModuleRegisterMeRefusesANullHandleWithoutMakingAHost) {
  EXPECT_EQ(ModuleRegisterMe(nullptr, 1), E_INVALIDARG);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  void* plain = OpenLibrary(KIVO_TEST_DLL_PLAIN);
  // Unlike the null handle above, this one is a real library, which is refused because it has no
  // module entry.
  EXPECT_EQ(ModuleRegisterMe(plain, 1), KIVO_E_NO_CREATE_MODULE);
  CloseLibrary(plain);
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "the call's host is gone again";
}

TEST_F(ModuleExports, DllCanUnloadNowFreesUnusedModulesWhileAHostExists) {
  ASSERT_EQ(RegisterMe(KIVO_TEST_MODULE_MARKING, 1), S_OK);
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
  Ref<IHost> host;
  ASSERT_EQ(GetHost(host.Put()), S_OK);
  Ref<ITestObject> delta;
  ASSERT_EQ(host->CreateInstance(kDeltaClass, nullptr, IID_ITestObject, delta.PutVoid()), S_OK);
  EXPECT_TRUE(IsLoaded(KIVO_TEST_MODULE_MARKING));
  // The host alone is enough for S_FALSE, so the answer does not tell whether the module was
  // freed; the IsLoaded checks do.
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_TRUE(IsLoaded(KIVO_TEST_MODULE_MARKING)) << "its object is alive";
  // Releasing the last object lets the module mark itself unused, and the next DllCanUnloadNow
  // then unloads it.
  delta.Reset();
  EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
  EXPECT_FALSE(IsLoaded(KIVO_TEST_MODULE_MARKING)) << "unloaded by the pass";
  host.Reset();
  EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST_F(ModuleExports, RescanModulesRegistersTheModulesUnderTheRoot) {
  TempDirectory tree;
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / "modules" / "pair.dll");
  CopyDll(KIVO_TEST_DLL_PLAIN, tree / "modules" / "plain.dll");
  SetRootDirectory(tree.path());
  EXPECT_EQ(RescanModules(), S_OK);
  EXPECT_TRUE(ClassRegistered(kAlphaClass));
  EXPECT_EQ(DllCanUnloadNow(), S_OK) << "RescanModules released its host";

  // The scan's host is gone, so this one has to find the class through what the scan left in the
  // registry.
  Ref<IHost> host;
  ASSERT_EQ(GetHost(host.Put()), S_OK);
  Ref<ITestObject> alpha;
  ASSERT_EQ(host->CreateInstance(kAlphaClass, nullptr, IID_ITestObject, alpha.PutVoid()), S_OK);
  EXPECT_EQ(alpha->Identify(), kAlphaIdentity);
  Ref<ITestObject> missing;
  EXPECT_EQ(host->CreateInstance(kUnservedClass, nullptr, IID_ITestObject, missing.PutVoid()),
            E_FAIL);
}

TEST_F(ModuleExports, DllGetClassObjectWrapsAModuleWithoutClassObjects) {
  ASSERT_EQ(RegisterMe(KIVO_TEST_MODULE_PAIR, 1), S_OK);
  Ref<IHost> host;  // keeps the module loaded between the calls
  ASSERT_EQ(GetHost(host.Put()), S_OK);
  Ref<IClassFactory> factory;
  ASSERT_EQ(DllGetClassObject(&kAlphaClass, &IID_IClassFactory, factory.PutVoid()), S_OK);
  Ref<ITestObject> alpha;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestObject, alpha.PutVoid()), S_OK);
  EXPECT_EQ(alpha->Identify(), kAlphaIdentity);
  // Starting with a non-null value makes the check for null below prove that the failed call
  // cleared it.
  void* out = &out;
  EXPECT_EQ(DllGetClassObject(&kAlphaClass, &IID_ITestObject, &out), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

}  // namespace
}  // namespace kivo::test
