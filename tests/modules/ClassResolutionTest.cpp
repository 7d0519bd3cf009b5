// Class resolution: the cache, the one rescan and retry, the report, the adapter and the fallback.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "ComThread.h"
#include "FailingHeap.h"
#include "HostAccess.h"
#include "HostFixture.h"
#include "ModuleTestSupport.h"
#include "Platform/ClassObjectProvider.h"
#include "RecordingSeams.h"
#include "RefCount.h"
#include "RegistryProbe.h"
#include "TestModules.h"
#include "host/ClassCache.h"
#include "host/ClassFactoryAdapter.h"
#include "kivo/Ref.h"

namespace kivo::test {
namespace {

// Keeps a library handle for each registered module and sends alerts to a file it can read back. A
// test gets its classes in one of two ways: Register loads a module and registers it at once,
// while ScanRootHolds only places DLLs where a rescan will find them.
class ClassResolution : public HostFixture {
 protected:
  void TearDown() override {
    for (void* library : libraries_) platform::Seam<platform::DynamicLibrary>::Get().Free(library);
    HostFixture::TearDown();
  }
  void Register(const char* path) {
    void* library = platform::Seam<platform::DynamicLibrary>::Get().Load(U16(path).c_str());
    ASSERT_NE(library, nullptr) << path;
    // Stored before the registration is asserted, so a failed registration still leaves the
    // library to be freed in TearDown.
    libraries_.push_back(library);
    ASSERT_EQ(host->RegisterLibrary(library, 1), S_OK) << path;
  }
  HRESULT Create(const GUID& clsid, Ref<ITestObject>* object, IUnknown* outer = nullptr) {
    return host->CreateInstance(clsid, outer, IID_ITestObject, object->PutVoid());
  }
  [[nodiscard]] std::string Alerts() const {
    // If no alert was written the file is missing, the stream does not open and the result is an
    // empty string, so "" stands for no alert.
    std::ifstream log(alertLog_);
    std::stringstream text;
    text << log.rdbuf();
    return text.str();
  }
  // A scan root holding the given DLLs, named in ROOTDIR.
  void ScanRootHolds(std::initializer_list<const char*> dlls) {
    int index = 0;
    for (const char* dll : dlls) CopyDll(dll, tree_ / ("m" + std::to_string(index++) + ".dll"));
    SetRootDirectory(U16(tree_.path()));
  }
  [[nodiscard]] uint32_t ModuleReferences(IModule* module) {
    // AddRef returns the new count, so one less is the count before the call: with 2 references it
    // returns 3 and the result is 2. The Release undoes the reference taken for counting.
    uint32_t count = module->AddRef() - 1;
    module->Release();
    return count;
  }

  TempDirectory tree_;

 private:
  std::filesystem::path alertLog_ = registry.folder() / "alerts.log";
  ScopedEnvironment alerts_{"KIVO_ALERT_LOG", alertLog_.string()};
  std::vector<void*> libraries_;
};

TEST_F(ClassResolution, ASecondCreationReadsNeitherTheRegistryNorTheLoadedModules) {
  Register(KIVO_TEST_MODULE_PAIR);
  Ref<ITestObject> first;
  ASSERT_EQ(Create(kAlphaClass, &first), S_OK);
  // Nothing but the cache could still find the module.
  ModuleRecord* record = &HostAccess::Modules(*host).Record(0);
  // Kept for putting back below: the changed id is only meant to hide the module from the second
  // creation.
  const GUID moduleId = record->moduleId;
  record->moduleId = kUnservedClass;
  CountingRegistry registryCalls;
  Ref<ITestObject> second;
  {
    // Lasts for the second creation alone, so the zero checked below counts nothing from the first
    // creation or the cleanup.
    platform::ScopedSeam<platform::Registry> seam(registryCalls);
    ASSERT_EQ(Create(kAlphaClass, &second), S_OK);
  }
  record->moduleId = moduleId;
  EXPECT_EQ(second->Identify(), kAlphaIdentity);
  EXPECT_EQ(registryCalls.calls, 0);
  EXPECT_FALSE(host->Rescanned());
}

// Granting the heap one more request each time: until the module is loaded
// the creation fails for lack of memory without a rescan; once only the
// cache is short of memory it succeeds without caching, and the next
// creation learns the class.
TEST_F(ClassResolution, ACacheWithoutMemoryLeavesResolutionWorkingButUncached) {
  Register(KIVO_TEST_MODULE_PAIR);
  ScopedFailingHeap failing;
  HRESULT result = E_OUTOFMEMORY;
  // Round 0 grants nothing and each later round one more, so the loop ends at the first success,
  // the point where everything but the cache got its memory. The limit of 16 ends the loop if no
  // creation succeeds, and the assertion after it then fails.
  for (int grants = 0; result == E_OUTOFMEMORY && grants < 16; ++grants) {
    failing.heap.grants = grants;
    Ref<ITestObject> object;
    result = Create(kAlphaClass, &object);
  }
  failing.heap.GrantAll();
  ASSERT_EQ(result, S_OK);
  // The failures in the loop reported out of memory, which must not use up the host's one rescan.
  EXPECT_FALSE(host->Rescanned());
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kAlphaClass), nullptr);
  Ref<ITestObject> object;
  ASSERT_EQ(Create(kAlphaClass, &object), S_OK);
  EXPECT_NE(HostAccess::Modules(*host).CachedModule(kAlphaClass), nullptr);
}

TEST_F(ClassResolution, AClassMissingFromTheRegistryIsFoundByOneRescanAndARetry) {
  ScanRootHolds({KIVO_TEST_MODULE_PAIR});
  RecordingFiles files;
  platform::ScopedSeam<platform::Files> seam(files);
  Ref<ITestObject> alpha;
  // Nothing is registered yet: the first attempt fails, the rescan registers the copied module,
  // and the retry succeeds, all in this call.
  ASSERT_EQ(Create(kAlphaClass, &alpha), S_OK);
  EXPECT_EQ(alpha->Identify(), kAlphaIdentity);
  EXPECT_TRUE(host->Rescanned());
  EXPECT_EQ(files.listed.size(), 1u);

  // The host has had its rescan: a class still missing fails at once.
  Ref<ITestObject> missing;
  EXPECT_EQ(Create(kUnservedClass, &missing), E_FAIL);
  EXPECT_EQ(files.listed.size(), 1u);
  EXPECT_FALSE(missing);
}

TEST_F(ClassResolution, AClassNoModuleServesFailsAfterExactlyOneRescan) {
  ScanRootHolds({KIVO_TEST_MODULE_PAIR});
  RecordingFiles files;
  platform::ScopedSeam<platform::Files> seam(files);
  Ref<ITestObject> missing;
  EXPECT_EQ(Create(kUnservedClass, &missing), E_FAIL);
  EXPECT_EQ(files.listed.size(), 1u);
  EXPECT_EQ(Create(kUnservedClass, &missing), E_FAIL);
  EXPECT_EQ(files.listed.size(), 1u);
  // The one rescan registered what it found.
  EXPECT_TRUE(ClassEntryExists(kAlphaClass));
}

TEST_F(ClassResolution, AFinalFailureNamesTheMissingClassUnlessItRanOutOfMemory) {
  Register(KIVO_TEST_MODULE_PAIR);
  Register(KIVO_TEST_MODULE_FACTORY);
  Ref<ITestObject> alpha;
  ASSERT_EQ(Create(kAlphaClass, &alpha), S_OK);
  Ref<ITestObject> object;
  // The factory module is loaded, declares "Starved", and runs out of memory making one.
  EXPECT_EQ(Create(kStarvedClass, &object), E_OUTOFMEMORY);
  EXPECT_EQ(Alerts(), "");
  EXPECT_FALSE(host->Rescanned()) << "a module's own failure is not a missing class";

  // Aggregation is refused by the module: any other failure is reported.
  EXPECT_EQ(Create(kAlphaClass, &object, alpha.Get()), CLASS_E_NOAGGREGATION);
  EXPECT_EQ(Alerts(), "Alert: Missing class: Alpha\n");

  // Beta's registration is gone; the rescan (no directories) cannot bring it back.
  GuidText beta = GuidToText(kBetaClass);
  // Beta has not been created in this test, so the cache does not know it, and without the key the
  // lookup has to fail even though its module is registered.
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kClassesKey, beta.c_str()});
  EXPECT_EQ(Create(kBetaClass, &object), E_FAIL);
  EXPECT_TRUE(host->Rescanned());
  // The creation fails twice, before and after the rescan, but adds one line: only the final
  // failure is reported.
  EXPECT_EQ(Alerts(), "Alert: Missing class: Alpha\nAlert: Missing class: Beta\n");
  EXPECT_EQ(HostAccess::Declarations(*host).Count(), 0);
}

TEST_F(ClassResolution, HandleMissingClassRescansOncePerHostAndNeverForOutOfMemory) {
  RecordingFiles files;
  platform::ScopedSeam<platform::Files> seam(files);
  ScanRootHolds({});
  // Passed back unchanged and without a scan, which leaves the one rescan for the call below.
  EXPECT_EQ(host->HandleMissingClass(E_OUTOFMEMORY, &kAlphaClass, nullptr, &IID_IUnknown, nullptr),
            E_OUTOFMEMORY);
  EXPECT_FALSE(host->Rescanned());
  EXPECT_EQ(files.listed.size(), 0u);

  CountingRegistry registryCalls;
  {
    platform::ScopedSeam<platform::Registry> registrySeam(registryCalls);
    // S_FALSE marks the call that carried out the rescan; the calls after it answer E_FAIL.
    EXPECT_EQ(host->HandleMissingClass(REGDB_E_CLASSNOTREG, &kAlphaClass, nullptr, &IID_IUnknown,
                                       nullptr),
              S_FALSE);
  }
  EXPECT_TRUE(host->Rescanned());
  EXPECT_EQ(files.listed.size(), 1u);
  EXPECT_EQ(registryCalls.flushes, 2) << "the rescan's flush, then its own";

  // E_OUTOFMEMORY gets E_FAIL this time, though it came back unchanged above: once the rescan is
  // spent, that decides the answer before the failure code does.
  for (HRESULT failure : {REGDB_E_CLASSNOTREG, E_OUTOFMEMORY, KIVO_E_LIBRARY_NOT_LOADED}) {
    EXPECT_EQ(host->HandleMissingClass(failure, &kAlphaClass, nullptr, &IID_IUnknown, nullptr),
              E_FAIL);
  }
  EXPECT_EQ(files.listed.size(), 1u);
}

TEST_F(ClassResolution, HandleMissingClassFreesUnusedModules) {
  Register(KIVO_TEST_MODULE_MARKING);
  Ref<ITestObject> delta;
  ASSERT_EQ(Create(kDeltaClass, &delta), S_OK);
  // Releasing the last object does not unload the module, as the count of 1 below shows; it only
  // leaves the module free to go in the next call.
  delta.Reset();
  ASSERT_EQ(HostAccess::Modules(*host).CountLoaded(), 1u);
  EXPECT_EQ(
      host->HandleMissingClass(REGDB_E_CLASSNOTREG, &kAlphaClass, nullptr, &IID_IUnknown, nullptr),
      S_FALSE);
  EXPECT_EQ(HostAccess::Modules(*host).CountLoaded(), 0u);
}

TEST_F(ClassResolution, AfterAnExplicitRescanTheHostDoesNotRescanOnItsOwn) {
  ASSERT_EQ(RescanModules(), S_OK);
  EXPECT_TRUE(host->Rescanned()) << "RescanModules used the host this test holds";
  EXPECT_EQ(
      host->HandleMissingClass(REGDB_E_CLASSNOTREG, &kAlphaClass, nullptr, &IID_IUnknown, nullptr),
      E_FAIL);
}

// The adapter's table, to tell it from a module's own class object.
const void* AdapterTable(IModule* module) {
  // Makes an adapter only to read its first word, the address of its function table. Objects of
  // one class share that table and it outlives them, so the address can still be compared after
  // the release. The class id does not matter here.
  void* adapter = nullptr;
  EXPECT_EQ(CClassFactoryAdapter::Create(module, kAlphaClass, IID_IUnknown, &adapter), S_OK);
  const void* table = *static_cast<void**>(adapter);
  static_cast<IUnknown*>(adapter)->Release();
  return table;
}

TEST_F(ClassResolution, AModuleWithoutClassObjectsIsWrappedInTheAdapter) {
  Register(KIVO_TEST_MODULE_PAIR);
  Ref<IClassFactory> factory;
  ASSERT_EQ(host->GetClassObject(kBetaClass, IID_IClassFactory, factory.PutVoid()), S_OK);
  IModule* module = HostAccess::Modules(*host).CachedModule(kBetaClass);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(*reinterpret_cast<void**>(factory.Get()), AdapterTable(module));
  // Counted with the adapter alive, so its own reference is included. The checks below go from
  // this number: held + 1 while locked, held - 1 once the adapter is gone.
  const uint32_t held = ModuleReferences(module);

  Ref<ITestObject> beta;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestObject, beta.PutVoid()), S_OK);
  EXPECT_EQ(beta->Identify(), kBetaIdentity) << "the adapter asks for the CLSID it was made for";
  // Released so that a reference the object may hold does not enter the counts below.
  beta.Reset();

  // A non-null start value: only if the refusal writes the out variable does it read as null
  // below.
  void* other = &other;
  EXPECT_EQ(factory->QueryInterface(IID_IModule, &other), E_NOINTERFACE);
  EXPECT_EQ(other, nullptr);
  Ref<IUnknown> unknown;
  ASSERT_EQ(factory->QueryInterface(IID_IUnknown, unknown.PutVoid()), S_OK);
  EXPECT_EQ(static_cast<void*>(unknown.Get()), static_cast<void*>(factory.Get()));
  // Has to go before factory.Reset, or the adapter would live on and keep its module reference.
  unknown.Reset();

  EXPECT_EQ(factory->LockServer(1), S_OK);
  EXPECT_EQ(ModuleReferences(module), held + 1);
  EXPECT_EQ(factory->LockServer(0), S_OK);
  EXPECT_EQ(ModuleReferences(module), held);
  factory.Reset();
  EXPECT_EQ(ModuleReferences(module), held - 1) << "the adapter's reference went with it";

  // An interface the adapter refuses: it goes at once, with its reference.
  void* refused = &refused;
  EXPECT_EQ(host->GetClassObject(kBetaClass, IID_ITestObject, &refused), E_NOINTERFACE);
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(ModuleReferences(module), held - 1);
}

TEST_F(ClassResolution, TheAdapterRefusesANullOutAndGoesAtOnce) {
  Register(KIVO_TEST_MODULE_PAIR);
  Ref<ITestObject> beta;
  ASSERT_EQ(Create(kBetaClass, &beta), S_OK);
  IModule* module = HostAccess::Modules(*host).CachedModule(kBetaClass);
  ASSERT_NE(module, nullptr);
  // No adapter exists yet, unlike in the test above, so the count must come back to exactly held.
  const uint32_t held = ModuleReferences(module);
  EXPECT_EQ(host->GetClassObject(kBetaClass, IID_IClassFactory, nullptr), E_POINTER);
  EXPECT_EQ(ModuleReferences(module), held);
}

TEST_F(ClassResolution, AModuleWithClassObjectsHandsOutItsOwn) {
  Register(KIVO_TEST_MODULE_FACTORY);
  Ref<IClassFactory> factory;
  ASSERT_EQ(host->GetClassObject(kGammaClass, IID_IClassFactory, factory.PutVoid()), S_OK);
  IModule* module = HostAccess::Modules(*host).CachedModule(kGammaClass);
  EXPECT_NE(*reinterpret_cast<void**>(factory.Get()), AdapterTable(module));
  Ref<ITestObject> gamma;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_ITestObject, gamma.PutVoid()), S_OK);
  EXPECT_EQ(gamma->Identify(), kGammaIdentity);
}

// Differs from REGDB_E_CLASSNOTREG, which the host also answers on its own, so seeing this value
// shows that it came from the provider.
constexpr HRESULT kPlatformAnswer = HRESULT(0x80004004u);

// Stands in for the platform's component library.
class RecordingProvider final : public platform::ClassObjectProvider {
 public:
  HRESULT GetClassObject(const GUID& clsid, uint32_t context, void* serverInfo, const GUID& iid,
                         void** out) override {
    ++calls;
    lastClsid = clsid;
    lastContext = context;
    lastServerInfo = serverInfo;
    lastIid = iid;
    // Plays a platform that asks this library in turn, for the same class and while the outer
    // lookup is still running.
    if (callsBack) {
      void* nested = nullptr;
      nestedResult = DllGetClassObject(&clsid, &iid, &nested);
    }
    *out = nullptr;
    return answer;
  }

  int calls = 0;
  bool callsBack = false;
  HRESULT answer = REGDB_E_CLASSNOTREG;
  HRESULT nestedResult = S_OK;
  GUID lastClsid{}, lastIid{};
  uint32_t lastContext = 0;
  // Points at something, so that the null expected later must have been recorded by a call.
  void* lastServerInfo = &calls;
};

TEST_F(ClassResolution, AnUnregisteredClassGoesToThePlatformEveryOtherTime) {
  RecordingProvider provider;
  platform::ScopedSeam<platform::ClassObjectProvider> seam(provider);
  void* out = nullptr;
  EXPECT_EQ(host->GetClassObject(kUnservedClass, IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(provider.calls, 1);
  EXPECT_EQ(provider.lastClsid, kUnservedClass);
  EXPECT_EQ(provider.lastIid, IID_IClassFactory);
  EXPECT_EQ(provider.lastContext, 1u);
  EXPECT_EQ(provider.lastServerInfo, nullptr);
  // The guard is set for the trip to the platform, so that a callback meets it and does not go out
  // again. Without a callback, three lookups in a row go out, are answered by the guard, and go
  // out again: calls reads 1, 1, 2.
  EXPECT_TRUE(host->PlatformLookupGuarded());
  // The platform did not call back: the guard is still set and answers once.
  EXPECT_EQ(host->GetClassObject(kUnservedClass, IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(provider.calls, 1);
  EXPECT_FALSE(host->PlatformLookupGuarded());
  provider.answer = E_NOTIMPL;
  EXPECT_EQ(host->GetClassObject(kUnservedClass, IID_IClassFactory, &out), E_NOTIMPL)
      << "the platform's answer comes back unchanged";
  EXPECT_EQ(provider.calls, 2);
  // A lookup for any class never rescans.
  EXPECT_FALSE(host->Rescanned());
}

TEST_F(ClassResolution, APlatformThatCallsBackIsAnsweredWithoutAnotherRoundTrip) {
  RecordingProvider provider;
  provider.callsBack = true;
  provider.answer = kPlatformAnswer;
  platform::ScopedSeam<platform::ClassObjectProvider> seam(provider);
  void* out = nullptr;
  // The callback uses up the guard during this call, so the next lookup goes to the platform at
  // once and calls reads 1, then 2.
  EXPECT_EQ(host->GetClassObject(kUnservedClass, IID_IClassFactory, &out), kPlatformAnswer);
  EXPECT_EQ(provider.calls, 1);
  EXPECT_EQ(provider.nestedResult, REGDB_E_CLASSNOTREG);
  EXPECT_FALSE(host->PlatformLookupGuarded()) << "the nested lookup cleared it";
  EXPECT_EQ(host->GetClassObject(kUnservedClass, IID_IClassFactory, &out), kPlatformAnswer);
  EXPECT_EQ(provider.calls, 2);
}

TEST_F(ClassResolution, OnlyAnUnregisteredClassGoesToThePlatform) {
  RecordingProvider provider;
  platform::ScopedSeam<platform::ClassObjectProvider> seam(provider);
  // The class is registered, but its module does not load. That is a different failure from an
  // unregistered class, so it comes back without the platform being asked.
  WriteModuleEntryFor(kPairModule, U16(KIVO_TEST_MODULE_UNRESOLVED));
  WriteClassEntryFor(kAlphaClass, kPairModule);
  void* out = &out;
  EXPECT_EQ(host->GetClassObject(kAlphaClass, IID_IClassFactory, &out), KIVO_E_LIBRARY_NOT_LOADED);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(provider.calls, 0);
}

TEST_F(ClassResolution, DllGetClassObjectReportsSuccessAsSOkAndFailureWithANullOut) {
  ScopedComThread com;  // the system's answer for a class nobody serves
  Register(KIVO_TEST_MODULE_FACTORY);
  // The baseline for the checks below: a call has to give back whatever reference to the host it
  // took, whether it succeeds or fails.
  const uint32_t references = RefCount(host);
  void* out = &out;
  EXPECT_EQ(DllGetClassObject(&kAlphaClass, &IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(RefCount(host), references);
  ASSERT_EQ(DllGetClassObject(&kGammaClass, &IID_IClassFactory, &out), S_OK);
  ASSERT_NE(out, nullptr);
  // Released before the count, so that a reference the class object may hold does not enter it.
  static_cast<IUnknown*>(out)->Release();
  EXPECT_EQ(RefCount(host), references);
  EXPECT_EQ(DllGetClassObject(&kGammaClass, &IID_IClassFactory, nullptr), E_POINTER);
  // Set again, so that the null afterwards has to come from the refused call.
  out = &out;
  EXPECT_EQ(DllGetClassObject(nullptr, &IID_IClassFactory, &out), E_INVALIDARG);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(DllGetClassObject(&kGammaClass, nullptr, &out), E_INVALIDARG);
  EXPECT_EQ(RefCount(host), references);
}

#ifdef _WIN32
// The platform's lookup is ole32's, which needs COM in the calling thread:
// without it an unserved class is answered CO_E_NOTINITIALIZED, and the
// out variable still comes back null.
TEST_F(ClassResolution, Ole32AnswersAThreadWithoutComNotInitialized) {
  constexpr HRESULT kNotInitialized = HRESULT(0x800401F0u);  // CO_E_NOTINITIALIZED
  Register(KIVO_TEST_MODULE_FACTORY);
  void* out = &out;
  // The factory module does not serve Alpha, so the lookup goes on to ole32.
  EXPECT_EQ(DllGetClassObject(&kAlphaClass, &IID_IClassFactory, &out), kNotInitialized);
  EXPECT_EQ(out, nullptr);
  // A class a module serves needs no COM.
  ASSERT_EQ(DllGetClassObject(&kGammaClass, &IID_IClassFactory, &out), S_OK);
  static_cast<IUnknown*>(out)->Release();
  ScopedComThread com;
  out = &out;
  EXPECT_EQ(DllGetClassObject(&kAlphaClass, &IID_IClassFactory, &out), REGDB_E_CLASSNOTREG);
  EXPECT_EQ(out, nullptr);
}
#endif  // _WIN32

}  // namespace
}  // namespace kivo::test
