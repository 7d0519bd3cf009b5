// Rescan: the registrations rebuilt from the two directory trees the registry names.
#include <gtest/gtest.h>

#include "FailingHeap.h"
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

namespace fs = std::filesystem;

// Each test starts with one stale module and one stale class in the registry, so it can tell a
// rebuilt registry (both gone) from an untouched one (both still there).
class Rescan : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // Registrations of modules that are no longer on disk.
    WriteModuleEntryFor(kStaleModule, u"/gone/stale.dll");
    WriteClassEntryFor(kStaleClass, kStaleModule);
  }
  // The seams are in place only while the host rescans, so a test's own registry writes and checks
  // are not counted. Nothing resets the recorders: counts and lists add up when a test calls this
  // more than once.
  HRESULT RunRescan() {
    platform::ScopedSeam<platform::Files> filesSeam(files);
    platform::ScopedSeam<platform::Registry> registrySeam(registryCalls);
    return host->Rescan();
  }
  // Inside the fixture this hides the two-argument KeyExists of the namespace, which
  // ModuleEntryExists and ClassEntryExists go on using. It asks about a subtree's own key, not
  // about an entry below it.
  [[nodiscard]] static bool KeyExists(const char16_t* path) {
    ScopedKey key(OpenKeyPath(HKEY_LOCAL_MACHINE, {path}, KEY_READ));
    return static_cast<bool>(key);
  }

  static constexpr GUID kStaleModule = TestGuid(8, 0);
  static constexpr GUID kStaleClass = TestGuid(8, 1);
  TempDirectory rootTree;
  TempDirectory topTree;
  // Both recorders are built with the fixture, before RunRescan installs them, so the seam each
  // one forwards to is not itself.
  RecordingFiles files;
  CountingRegistry registryCalls;
};

TEST_F(Rescan, ReplacesTheRegistrationsWithWhatBothTreesHold) {
  CopyDll(KIVO_TEST_MODULE_PAIR, rootTree / "pair.dll");
  CopyDll(KIVO_TEST_MODULE_FACTORY, topTree / "nested" / "Factory.DLL");
  CopyDll(KIVO_TEST_MODULE_MARKING, topTree / "nested" / "deeper" / "marking.dll");
  CopyDll(KIVO_TEST_MODULE_FAILING, topTree / "failing.dll");
  SetRootDirectory(U16(rootTree.path()));
  SetTopDirectory(U16(topTree.path()));

  EXPECT_EQ(RunRescan(), S_OK);

  EXPECT_FALSE(ModuleEntryExists(kStaleModule));
  EXPECT_FALSE(ClassEntryExists(kStaleClass));
  EXPECT_TRUE(KeyExists(kModulesKey));
  EXPECT_TRUE(KeyExists(kClassesKey));
  EXPECT_EQ(EntryText(kModulesKey, kPairModule), RecordedName(rootTree / "pair.dll"));
  EXPECT_EQ(EntryText(kModulesKey, kFactoryModule),
            RecordedName(topTree / "nested" / "Factory.DLL"));
  EXPECT_EQ(EntryText(kModulesKey, kMarkingModule),
            RecordedName(topTree / "nested" / "deeper" / "marking.dll"));
  for (const GUID& clsid : {kAlphaClass, kBetaClass, kGammaClass, kStarvedClass, kDeltaClass}) {
    EXPECT_TRUE(ClassEntryExists(clsid));
  }
  // ROOTDIR first, then TopDir.
  ASSERT_FALSE(files.listed.empty());
  EXPECT_EQ(files.listed.front(), rootTree.path().string());
  // The second listing is TopDir itself because rootTree holds one file and no folder to enter in
  // between.
  EXPECT_EQ(files.listed[1], topTree.path().string());
  EXPECT_EQ(registryCalls.flushes, 1);
  EXPECT_TRUE(host->Rescanned());
  // Nothing found by the scan stays loaded.
  EXPECT_EQ(HostAccess::Modules(*host).RecordCount(), 0);
}

TEST_F(Rescan, RebuildsInOneTransactionOrWithoutOneWhenItCannotBeHad) {
  CopyDll(KIVO_TEST_MODULE_PAIR, rootTree / "pair.dll");
  SetRootDirectory(U16(rootTree.path()));
  EXPECT_EQ(RunRescan(), S_OK);
  EXPECT_EQ(registryCalls.transactions, 1);
  EXPECT_TRUE(ClassEntryExists(kAlphaClass));

  // Without this the class entry left by the first run would satisfy the check after the second.
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kClassesKey});
  // Atomically now returns kRegBusy without calling its work, so entries can appear only if the
  // rescan also writes outside a transaction.
  registryCalls.refuseTransactions = true;
  EXPECT_EQ(RunRescan(), S_OK);
  EXPECT_TRUE(ClassEntryExists(kAlphaClass));
  EXPECT_TRUE(ModuleEntryExists(kPairModule));
}

// A scan whose collection runs out of memory writes nothing: the old
// registrations stay whole rather than lose what could not be kept.
TEST_F(Rescan, OutOfMemoryKeepsTheRegistrationsAsTheyWere) {
  CopyDll(KIVO_TEST_MODULE_PAIR, rootTree / "pair.dll");
  SetRootDirectory(U16(rootTree.path()));
  ScopedFailingHeap failing;
  HRESULT result = E_OUTOFMEMORY;
  int refusals = 0;
  // Each round raises the grants by one, moving the refusal further into the rescan until a run
  // gets through. The bound of 256 ends the loop if none does, and the S_OK check below then
  // fails.
  for (int grants = 0; result == E_OUTOFMEMORY && grants < 256; ++grants) {
    failing.heap.grants = grants;
    result = RunRescan();
    // Lifted before the checks, so that they do not run under the limit set for the rescan.
    failing.heap.GrantAll();
    if (result != E_OUTOFMEMORY) break;
    ++refusals;
    EXPECT_TRUE(ModuleEntryExists(kStaleModule)) << grants;
    EXPECT_TRUE(ClassEntryExists(kStaleClass)) << grants;
    EXPECT_FALSE(ClassEntryExists(kAlphaClass)) << grants;
    EXPECT_EQ(failing.heap.live, 0) << grants;
  }
  EXPECT_EQ(result, S_OK);
  // If the first run succeeded with 0 grants, the checks inside the loop would never have run. A
  // first success at 5 grants, say, leaves 5 refusals.
  EXPECT_GT(refusals, 0);
  EXPECT_FALSE(ModuleEntryExists(kStaleModule));
  EXPECT_TRUE(ClassEntryExists(kAlphaClass));
}

// The entries of one scan are gathered before any is written; the version
// rule still holds between them, whichever module comes first.
TEST_F(Rescan, WithinOneScanTheHigherVersionWinsInEitherOrder) {
  for (bool pairFirst : {true, false}) {
    SCOPED_TRACE(pairFirst ? "pair first" : "older first");
    // ROOTDIR is walked before TopDir, so the tree a file is copied to decides which module the
    // scan meets first.
    const fs::path pair = (pairFirst ? rootTree : topTree) / "pair.dll";
    const fs::path older = (pairFirst ? topTree : rootTree) / "older.dll";
    CopyDll(KIVO_TEST_MODULE_PAIR, pair);
    CopyDll(KIVO_TEST_MODULE_OLDER, older);
    SetRootDirectory(U16(rootTree.path()));
    SetTopDirectory(U16(topTree.path()));
    EXPECT_EQ(RunRescan(), S_OK);
    EXPECT_EQ(EntryText(kModulesKey, kPairModule), RecordedName(pair));
    EXPECT_EQ(EntryVersion(kModulesKey, kPairModule), kPairModuleVersion);
    EXPECT_TRUE(ClassEntryExists(kEpsilonClass));
    EXPECT_TRUE(ClassEntryExists(kAlphaClass));
    // Both files go before the next round, which swaps the trees; left in place, each module would
    // be found in both.
    fs::remove(pair);
    fs::remove(older);
  }
}

TEST_F(Rescan, WithNoDirectoriesTheSubtreesAreStillEmptied) {
  EXPECT_EQ(RunRescan(), S_OK);
  EXPECT_FALSE(ModuleEntryExists(kStaleModule));
  EXPECT_FALSE(ClassEntryExists(kStaleClass));
  EXPECT_TRUE(KeyExists(kModulesKey));
  EXPECT_TRUE(files.listed.empty());
  EXPECT_EQ(registryCalls.flushes, 1);
}

TEST_F(Rescan, WithoutTheRuntimeKeyNothingIsScanned) {
  DeleteKeyTree(HKEY_LOCAL_MACHINE, {kZentrovaKey});
  CopyDll(KIVO_TEST_MODULE_PAIR, topTree / "pair.dll");
  // Set after the deletion and pointing at a tree with a module in it, so the empty listing below
  // shows that the missing key stops the TopDir walk too.
  SetTopDirectory(U16(topTree.path()));
  EXPECT_EQ(RunRescan(), S_OK);
  EXPECT_TRUE(files.listed.empty());
  EXPECT_FALSE(ModuleEntryExists(kPairModule));
  EXPECT_EQ(registryCalls.flushes, 1);
  EXPECT_TRUE(host->Rescanned());
}

TEST_F(Rescan, ADirectoryValueAsLongAsItsBufferIsSkippedWhole) {
  // 520 bytes of text and no terminator: the value fills the whole buffer.
  const std::u16string full(260, u'a');
  ScopedKey key(CreateKeyPath(HKEY_LOCAL_MACHINE, {kZentrovaKey}));
  // Written through the seam because SetRootDirectory passes a terminated string and no size. Here
  // 260 characters of 2 bytes give exactly 520.
  ASSERT_EQ(platform::Seam<platform::Registry>::Get().SetValue(key.get(), kRootDirValue,
                                                               platform::REG_SZ, full.data(), 520),
            platform::kRegSuccess);
  // 259 characters and the terminator fit: that directory is listed.
  const char separator = static_cast<char>(platform::kPathSeparator);
  std::string longest = topTree.path().string() + separator;
  // Built from folder names of at most 200 characters, as file systems commonly limit a single
  // name to 255. From a 21-character start: 200 more make 221, a separator 222, and a last name of
  // 37 reaches 259.
  while (longest.size() < 259) {
    longest += std::string(std::min<size_t>(200, 259 - longest.size()), 'd');
    if (longest.size() < 259) longest += separator;
  }
  ASSERT_EQ(longest.size(), 259u);
  fs::create_directories(longest);
  SetTopDirectory(U16(longest));

  EXPECT_EQ(RunRescan(), S_OK);
  // A single listing shows that the overlong ROOTDIR was not cut to fit and tried, and that
  // skipping it did not stop TopDir.
  EXPECT_EQ(files.listed, std::vector<std::string>{longest});
}

TEST_F(Rescan, LoadedModulesAndTheClassCacheStayAsTheyAre) {
  CopyDll(KIVO_TEST_MODULE_PAIR, rootTree / "pair.dll");
  SetRootDirectory(U16(rootTree.path()));
  Ref<ITestObject> alpha;
  ASSERT_EQ(host->CreateInstance(kAlphaClass, nullptr, IID_ITestObject, alpha.PutVoid()), S_OK);
  // Kept to compare by address: the same pointer after the rescan means the record was not
  // replaced.
  IModule* module = HostAccess::Modules(*host).Record(0).module;
  // The registry forgets the module; the host does not.
  SetRootDirectory(u"");
  EXPECT_EQ(RunRescan(), S_OK);
  EXPECT_FALSE(ClassEntryExists(kAlphaClass));
  EXPECT_EQ(HostAccess::Modules(*host).Record(0).module, module);
  EXPECT_EQ(HostAccess::Modules(*host).CachedModule(kAlphaClass), module);
  Ref<ITestObject> again;
  // The class has no registry entry by now, so the module the host still holds has to serve this
  // call.
  EXPECT_EQ(host->CreateInstance(kAlphaClass, nullptr, IID_ITestObject, again.PutVoid()), S_OK);
}

}  // namespace
}  // namespace kivo::test
