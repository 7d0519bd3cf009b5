// Registration passes, loading by identifier, and the unused-module protocol.
#include <gtest/gtest.h>

#include "HostAccess.h"
#include "HostFixture.h"
#include "ModuleTestSupport.h"
#include "RecordingSeams.h"
#include "RegistryProbe.h"
#include "TestModules.h"
#include "host/ClassCache.h"
#include "kivo/Ref.h"

namespace kivo::test {
namespace {

// These tests follow a module through the host's whole cycle, looking into its tables through
// HostAccess. Register writes the registry entries, Create makes an object and so loads the module
// into a record, and dropping the last object can leave the module marked as unused.
// FreeUnusedModules then unloads marked modules that only the host holds and returns how many
// remain loaded. Library handles opened by the test are kept until TearDown.
class ModuleLifetime : public HostFixture {
 protected:
  // This override replaces the base version, so it has to call it, or the host would never be
  // released.
  void TearDown() override {
    for (void* library : libraries_) platform::Seam<platform::DynamicLibrary>::Get().Free(library);
    HostFixture::TearDown();
  }
  // A library the test holds loaded until its end.
  void* Library(const char* path) {
    void* library = platform::Seam<platform::DynamicLibrary>::Get().Load(U16(path).c_str());
    EXPECT_NE(library, nullptr) << path;
    // Loads are counted per process, so this handle keeps the library in memory even after the
    // host has freed its own. The tests therefore judge unloading by the host's records and not by
    // what is loaded.
    libraries_.push_back(library);
    return library;
  }
  // Mode 1 writes the entries and mode 0 removes them.
  HRESULT Register(const char* path, int8_t mode = 1) {
    return host->RegisterLibrary(Library(path), mode);
  }
  // An unexpected result is only recorded and the reference returned may be empty, so callers that
  // go on to use the object check it first.
  Ref<ITestObject> Create(const GUID& clsid, HRESULT expected = S_OK) {
    Ref<ITestObject> object;
    EXPECT_EQ(host->CreateInstance(clsid, nullptr, IID_ITestObject, object.PutVoid()), expected);
    return object;
  }
  [[nodiscard]] const ModuleRecord& Record(uint16_t index) {
    return HostAccess::Modules(*host).Record(index);
  }

 private:
  std::vector<void*> libraries_;
};

TEST_F(ModuleLifetime, RegistrationPassWritesThenRemovesTheModuleAndItsClasses) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR, 1), S_OK);
  EXPECT_EQ(EntryText(kModulesKey, kPairModule), RecordedName(KIVO_TEST_MODULE_PAIR));
  EXPECT_EQ(EntryVersion(kModulesKey, kPairModule), kPairModuleVersion);
  // A class entry holds the module's identifier and not a file name; the file stands in the
  // module's own entry, so finding the library for a class takes two lookups.
  EXPECT_EQ(EntryText(kClassesKey, kAlphaClass),
            platform::Utf16ToUtf8(GuidToText(kPairModule).view()));
  EXPECT_TRUE(ClassEntryExists(kBetaClass));
  // The pass's module object is temporary: nothing is loaded.
  EXPECT_EQ(HostAccess::Modules(*host).RecordCount(), 0);

  // The same library in mode 0 must remove the module entry and both class entries.
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR, 0), S_OK);
  EXPECT_FALSE(ModuleEntryExists(kPairModule));
  EXPECT_FALSE(ClassEntryExists(kAlphaClass));
  EXPECT_FALSE(ClassEntryExists(kBetaClass));
}

TEST_F(ModuleLifetime, ALibraryThatIsNoModuleSetsNoRegistrationContext) {
  // Sets a recognizable context first. 0x55 differs from the default mode 1, so a refused
  // registration that still stored its own mode or library would show in the checks below.
  HostAccess::Registration(*host).Begin(0x55, nullptr);
  EXPECT_EQ(Register(KIVO_TEST_DLL_PLAIN), KIVO_E_NO_CREATE_MODULE);
  EXPECT_EQ(Register(KIVO_TEST_DLL_DATA_ONLY), KIVO_E_NO_CREATE_MODULE);
  // This library does have an entry function, and the code it fails with reaches the caller
  // unchanged.
  EXPECT_EQ(Register(KIVO_TEST_MODULE_FAILING), kCreateModuleFailure);
  EXPECT_EQ(HostAccess::Registration(*host).Library(), nullptr);
  EXPECT_EQ(HostAccess::Registration(*host).Mode(), 0x55);
}

TEST_F(ModuleLifetime, ALowerVersionKeepsTheModuleEntryButItsClassesNameTheModule) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR), S_OK);
  // This library uses the same module identifier with a lower version. The file and version
  // recorded first stay, yet its class is still added under the shared identifier.
  ASSERT_EQ(Register(KIVO_TEST_MODULE_OLDER), S_OK);
  EXPECT_EQ(EntryText(kModulesKey, kPairModule), RecordedName(KIVO_TEST_MODULE_PAIR));
  EXPECT_EQ(EntryVersion(kModulesKey, kPairModule), kPairModuleVersion);
  EXPECT_EQ(EntryText(kClassesKey, kEpsilonClass),
            platform::Utf16ToUtf8(GuidToText(kPairModule).view()));
}

TEST_F(ModuleLifetime, LoadingByIdentifierRecordsTheModuleOnce) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR), S_OK);
  Ref<ITestObject> alpha = Create(kAlphaClass);
  Ref<ITestObject> beta = Create(kBetaClass);
  ASSERT_TRUE(alpha && beta);
  EXPECT_EQ(alpha->Identify(), kAlphaIdentity);
  EXPECT_EQ(beta->Identify(), kBetaIdentity);
  // Two classes from one module share a single record, and both are cached to the same module
  // pointer.
  ASSERT_EQ(HostAccess::Modules(*host).RecordCount(), 1);
  EXPECT_EQ(Record(0).moduleId, kPairModule);
  EXPECT_NE(Record(0).module, nullptr);
  EXPECT_NE(Record(0).library, nullptr);
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kAlphaClass), Record(0).module);
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kBetaClass), Record(0).module);
  EXPECT_EQ(HostAccess::Modules(*host).CountLoaded(), 1u);
}

TEST_F(ModuleLifetime, LoadFailuresFreeTheLibraryAndRecordNothing) {
  RecordingLibraries libraries;
  platform::ScopedSeam<platform::DynamicLibrary> seam(libraries);
  struct Case {
    const char* library;
    HRESULT expected;
    // One free is expected where the library loads but yields no module, and none where the load
    // itself fails, since there is no handle to give back.
    int frees;
  } cases[] = {
      {KIVO_TEST_MODULE_FAILING, kCreateModuleFailure, 1},
      {KIVO_TEST_DLL_DATA_ONLY, KIVO_E_NO_CREATE_MODULE, 1},
      {KIVO_TEST_MODULE_UNRESOLVED, KIVO_E_LIBRARY_NOT_LOADED, 0},
      {"/nonexistent/module.dll", KIVO_E_LIBRARY_NOT_LOADED, 0},
  };
  for (const Case& c : cases) {
    // The recorder is shared by all cases, so its count starts again at zero for each.
    libraries.frees = 0;
    const GUID moduleId = TestGuid(7, 0);
    WriteModuleEntryFor(moduleId, U16(c.library));
    IModule* module = nullptr;
    EXPECT_EQ(host->LoadModule(&moduleId, &module), c.expected) << c.library;
    EXPECT_EQ(libraries.frees, c.frees) << c.library;
  }
  const GUID unregistered = TestGuid(7, 1);
  IModule* module = nullptr;
  // Without a registry entry the error is about registration, unlike the library error for an
  // entry whose file cannot be loaded.
  EXPECT_EQ(host->LoadModule(&unregistered, &module), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(HostAccess::Modules(*host).RecordCount(), 0);
}

TEST_F(ModuleLifetime, AModuleHeldOnlyByTheHostIsUnloadedWhenItMarksItselfUnused) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_MARKING), S_OK);
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR), S_OK);
  // Alpha is created first, so its module takes record 0 and the marking module takes record 1,
  // which the checks below rely on.
  Ref<ITestObject> alpha = Create(kAlphaClass);
  Ref<ITestObject> delta = Create(kDeltaClass);
  ASSERT_EQ(HostAccess::Modules(*host).CountLoaded(), 2u);
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 0);
  delta.Reset();  // the module's last object: it marks itself unused
  ASSERT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);

  // Two modules were loaded and one is unloaded, so the pass returns 1, the number still loaded
  // and not the number freed.
  EXPECT_EQ(host->FreeUnusedModules(), 1u);
  // The emptied record keeps its place and identifier, so the indexes of other records do not move
  // and a later load can fill it again.
  ASSERT_EQ(HostAccess::Modules(*host).RecordCount(), 2);
  EXPECT_EQ(Record(1).moduleId, kMarkingModule);
  EXPECT_EQ(Record(1).module, nullptr);
  EXPECT_EQ(Record(1).library, nullptr);
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kDeltaClass), nullptr);
  EXPECT_NE(HostAccess::Modules(*host).CachedModule(kAlphaClass), nullptr);
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 0);
  // BeginFreePass succeeds only when no pass is running, so this shows that the last one ended. It
  // also starts a new one, which EndFreePass must close.
  EXPECT_TRUE(HostAccess::Modules(*host).BeginFreePass()) << "the pass has ended";
  HostAccess::Modules(*host).EndFreePass();

  // Loading it again reuses its record.
  delta = Create(kDeltaClass);
  ASSERT_TRUE(delta);
  EXPECT_EQ(delta->Identify(), kDeltaIdentity);
  EXPECT_EQ(HostAccess::Modules(*host).RecordCount(), 2);
  EXPECT_NE(Record(1).module, nullptr);
  EXPECT_EQ(HostAccess::Modules(*host).CountLoaded(), 2u);
}

TEST_F(ModuleLifetime, AModuleWithAnOutsideReferenceStaysLoadedAndLosesItsMark) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_MARKING), S_OK);
  Ref<IClassFactory> factory;  // the host's adapter holds the module
  ASSERT_EQ(host->GetClassObject(kDeltaClass, IID_IClassFactory, factory.PutVoid()), S_OK);
  Ref<ITestObject> delta;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestObject, delta.PutVoid()), S_OK);
  delta.Reset();
  ASSERT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);
  IModule* module = Record(0).module;
  // AddRef returns the new count, so one less is the count before this probe. The Release that
  // follows restores it, and the same probe after the pass can be compared with it.
  const uint32_t count = module->AddRef() - 1;
  module->Release();

  EXPECT_EQ(host->FreeUnusedModules(), 1u);
  EXPECT_EQ(Record(0).module, module);
  EXPECT_NE(Record(0).library, nullptr);
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kDeltaClass), module);
  // The mark goes although the module stays, so a later pass looks at this module again only if it
  // is marked anew.
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 0);
  EXPECT_EQ(module->AddRef() - 1, count) << "the reference the pass took is given back";
  module->Release();
}

TEST_F(ModuleLifetime, MarkingIsIdempotentAndCreatingThroughAModuleDropsItsMark) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_MARKING), S_OK);
  Ref<ITestObject> delta = Create(kDeltaClass);
  IModule* module = Record(0).module;
  // Marked by hand while delta is still alive; the second call finds the existing mark and adds no
  // other.
  EXPECT_EQ(host->MarkModuleUnused(module), S_FALSE);
  EXPECT_EQ(host->MarkModuleUnused(module), S_FALSE);
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);

  Ref<ITestObject> another = Create(kDeltaClass);
  ASSERT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);
  // Creating an object sets the module's entry to null and does not remove it, so the count stays
  // 1 while nothing is marked.
  EXPECT_EQ(HostAccess::Modules(*host).Unused(0), nullptr) << "in use again";
  another.Reset();
  delta.Reset();
  // With nothing marked but a null entry, a pass only counts.
  HostAccess::Modules(*host).ClearUnused();
  // The list was just emptied, so the pass has nothing to unload and the module still counts as
  // loaded, even with no objects left.
  EXPECT_EQ(host->FreeUnusedModules(), 1u);
}

TEST_F(ModuleLifetime, MakingAndDroppingObjectsInALoopKeepsOneMark) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_MARKING), S_OK);
  // More rounds than the list could hold if every mark took a new entry.
  for (int round = 0; round < 70000; ++round) {
    // The object dies at the end of each round and its module is marked; the next Create clears
    // that mark, and its entry is used again.
    Ref<ITestObject> delta = Create(kDeltaClass);
    ASSERT_TRUE(delta);
  }
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);
  EXPECT_EQ(HostAccess::Modules(*host).Unused(0), HostAccess::Modules(*host).Record(0).module);
  EXPECT_EQ(host->FreeUnusedModules(), 0u) << "the last mark was kept";
}

TEST_F(ModuleLifetime, ANestedPassOnlyCounts) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_MARKING), S_OK);
  Ref<ITestObject> delta = Create(kDeltaClass);
  delta.Reset();
  ASSERT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);
  // Starting a pass by hand makes the next FreeUnusedModules find one already running. It then
  // returns the count of 1 and leaves the mark in place.
  ASSERT_TRUE(
      HostAccess::Modules(*host).BeginFreePass());  // as inside a module's Release during a pass
  EXPECT_EQ(host->FreeUnusedModules(), 1u);
  EXPECT_EQ(HostAccess::Modules(*host).UnusedCount(), 1);
  HostAccess::Modules(*host).EndFreePass();
  // With the outer pass ended, the mark that was kept lets this call unload the module, leaving 0.
  EXPECT_EQ(host->FreeUnusedModules(), 0u);
}

TEST_F(ModuleLifetime, UnloadingAPointerNoRecordHoldsChangesNothing) {
  ASSERT_EQ(Register(KIVO_TEST_MODULE_PAIR), S_OK);
  Ref<ITestObject> alpha = Create(kAlphaClass);
  int notAModule = 0;
  // The address belongs to an int, so the host may compare it with its records but must not call
  // through it. Finding no match is a success, as is null.
  EXPECT_EQ(host->UnloadModule(reinterpret_cast<IModule*>(&notAModule)), S_OK);
  EXPECT_EQ(host->UnloadModule(nullptr), S_OK);
  EXPECT_EQ(HostAccess::Modules(*host).CountLoaded(), 1u);
}

}  // namespace
}  // namespace kivo::test
