// RegisterModule and RegisterClass: entries, version rules, the registration context.
#include <filesystem>
#include <string>

#include "HostAccess.h"
#include "RegistrationFixture.h"
#include "SystemPath.h"
#include "registry/ClassModuleLookup.h"
#include "registry/ModuleRegistration.h"

namespace kivo::test {
namespace {

class Registration : public RegistrationFixture {
 protected:
  // One register pass of module `module` at `moduleVersion` serving kClass.
  void RegisterPass(const GUID& module, uint32_t moduleVersion, uint32_t classVersion,
                    const char16_t* className = u"Class") {
    BeginPass(1, library);
    ASSERT_EQ(host->RegisterModule(0, &module, moduleVersion, u"Module"), S_OK);
    ASSERT_EQ(host->RegisterClass(0, &kClass, classVersion, className), S_OK);
  }
  Entry ExpectedModule(uint32_t version, const char16_t* name = u"Module") {
    return {true, libraryName, version, name};
  }
};

TEST_F(Registration, APassWritesTheModuleAndItsClasses) {
  RegisterPass(kModuleA, 2, 7);
  EXPECT_EQ(ReadEntry(kModulesKey, kModuleA), ExpectedModule(2));
  EXPECT_EQ(ReadEntry(kClassesKey, kClass), (Entry{true, Text(kModuleA), 7, u"Class"}));
  GUID found{};
  EXPECT_EQ(host->FindClassModule(&kClass, &found), S_OK);
  EXPECT_EQ(found, kModuleA);
  RegistryText path;
  EXPECT_EQ(ReadModulePath(kModuleA, &path), S_OK);
  EXPECT_EQ(path.view(), libraryName);
  // The first argument has no effect.
  EXPECT_EQ(host->RegisterClass(0xFFFFFFFF, &kClass, 8, u"Other"), S_OK);
  EXPECT_EQ(ReadEntry(kClassesKey, kClass), (Entry{true, Text(kModuleA), 8, u"Other"}));
}

// A newer or equal version replaces the entry; an older one never does.
TEST_F(Registration, ClassVersionsAreComparedUnsigned) {
  struct Case {
    uint32_t stored, given;
    bool replaces;
  } cases[] = {{5, 3, false}, {5, 5, true}, {1, 0x80000000u, true}, {0x80000000u, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    RegisterPass(kModuleA, 1, c.stored, u"Stored");
    BeginPass(1, library);
    ASSERT_EQ(host->RegisterModule(0, &kModuleB, 1, u"Module"), S_OK);
    EXPECT_EQ(host->RegisterClass(0, &kClass, c.given, u"Given"), S_OK);
    Entry expected = c.replaces ? Entry{true, Text(kModuleB), c.given, u"Given"}
                                : Entry{true, Text(kModuleA), c.stored, u"Stored"};
    EXPECT_EQ(ReadEntry(kClassesKey, kClass), expected);
  }
}

TEST_F(Registration, UnregisteringRemovesOnlyTheSameVersion) {
  RegisterPass(kModuleA, 5, 5);
  BeginPass(0, library);
  EXPECT_EQ(host->RegisterClass(0, &kClass, 4, u"Class"), S_OK);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 6, u"Module"), S_OK);
  EXPECT_TRUE(ReadEntry(kClassesKey, kClass).exists);
  EXPECT_EQ(ReadEntry(kModulesKey, kModuleA), ExpectedModule(5));
  EXPECT_EQ(host->RegisterClass(0, &kClass, 5, u"Class"), S_OK);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 5, u"Module"), S_OK);
  EXPECT_FALSE(ReadEntry(kClassesKey, kClass).exists);
  EXPECT_FALSE(ReadEntry(kModulesKey, kModuleA).exists);
  GUID found{};
  EXPECT_EQ(host->FindClassModule(&kClass, &found), REGDB_E_CLASSNOTREG);
  RegistryText path;
  EXPECT_EQ(ReadModulePath(kModuleA, &path), REGDB_E_CLASSNOTREG);
  // Nothing left to remove; unregistering leaves the context alone.
  EXPECT_EQ(host->RegisterClass(0, &kClass, 5, u"Class"), KIVO_E_NOTHING_TO_REMOVE);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 5, u"Module"), KIVO_E_NOTHING_TO_REMOVE);
  EXPECT_EQ(HostAccess::Registration(*host).ModuleId(), nullptr);
}

TEST_F(Registration, AnOlderModuleKeepsItsEntryButStillNamesItsClasses) {
  RegisterPass(kModuleA, 5, 1);
  void* other = platform::Seam<platform::DynamicLibrary>::Get().Load(kLibraryPath);
  BeginPass(1, nullptr);  // a library the loader could not name is never reached
  ASSERT_EQ(host->RegisterModule(0, &kModuleA, 4, u"Older"), S_OK);
  ASSERT_EQ(host->RegisterClass(0, &kClass, 2, u"Newer class"), S_OK);
  EXPECT_EQ(ReadEntry(kModulesKey, kModuleA), ExpectedModule(5));
  EXPECT_EQ(ReadEntry(kClassesKey, kClass), (Entry{true, Text(kModuleA), 2, u"Newer class"}));
  platform::Seam<platform::DynamicLibrary>::Get().Free(other);
}

// Without a RegisterModule in the pass there is no module to name.
TEST_F(Registration, AClassWithoutAModuleIsRefused) {
  EXPECT_EQ(HostAccess::Registration(*host).Mode(), 0);  // before any pass: unregister mode
  EXPECT_EQ(HostAccess::Registration(*host).ModuleId(), nullptr);
  EXPECT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), KIVO_E_NOTHING_TO_REMOVE);
  BeginPass(1, library);
  EXPECT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), KIVO_E_CANNOT_REGISTER);
  EXPECT_FALSE(ReadEntry(kClassesKey, kClass).exists);
}

// The module's identifier may be a temporary of its Register call; the
// classes registered after it, even between passes, still name it.
TEST_F(Registration, TheRecordedModuleOutlivesTheCallersIdentifier) {
  BeginPass(1, library);
  {
    GUID temporary = kModuleB;
    ASSERT_EQ(host->RegisterModule(0, &temporary, 1, u"Module"), S_OK);
    temporary = GUID{};
  }
  ASSERT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), S_OK);
  EXPECT_EQ(ReadEntry(kClassesKey, kClass).defaultValue, Text(kModuleB));
}

TEST_F(Registration, AModuleLibraryPathMustBeNamedInFull) {
  BeginPass(1, nullptr);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), KIVO_E_CANNOT_REGISTER);
  EXPECT_FALSE(ReadEntry(kModulesKey, kModuleA).exists);
  // Copies of the library whose loader names are 259 (fits 260 with the
  // NUL) and 260 characters long.
  TempDirectory folder;
  const std::u16string base = (SystemPath(folder.path()) / "").u16string();
  for (size_t length : {259u, 260u}) {
    SCOPED_TRACE(length);
    const std::u16string file = base + std::u16string(length - base.size() - 4, u'p') + u".dll";
    std::filesystem::copy_file(std::u16string(kLibraryPath), file);
    const std::u16string named = LoaderName(file).u16string();
    ASSERT_EQ(named.size(), length);
    void* copy = platform::Seam<platform::DynamicLibrary>::Get().Load(file.c_str());
    ASSERT_NE(copy, nullptr);
    BeginPass(1, copy);
    HRESULT result = host->RegisterModule(0, &kModuleA, 1, u"Module");
    RegistryText path;
    if (length == 259) {
      EXPECT_EQ(result, S_OK);
      ASSERT_EQ(ReadModulePath(kModuleA, &path), S_OK);
      EXPECT_EQ(path.view(), named);
    } else {
      EXPECT_EQ(result, KIVO_E_CANNOT_REGISTER);
      ASSERT_EQ(ReadModulePath(kModuleA, &path), S_OK);
      EXPECT_EQ(path.size(), 259u);  // the entry of the first copy, untouched
    }
    platform::Seam<platform::DynamicLibrary>::Get().Free(copy);
  }
}

#ifdef _WIN32
// Whatever form the path a library was loaded by has (a Unix path under
// Wine, '/' between the names), its file is recorded in the system's:
// a drive and backslashes.
TEST_F(Registration, TheFileIsRecordedInTheSystemsForm) {
  TempDirectory folder;
  const std::filesystem::path copy = SystemPath(folder / "copy.dll");
  std::filesystem::copy_file(std::u16string(kLibraryPath), copy);
  struct Case {
    void* library;
    std::filesystem::path given;
  } cases[] = {
      {library, kLibraryPath},
      {platform::Seam<platform::DynamicLibrary>::Get().Load(copy.generic_u16string().c_str()),
       copy.generic_u16string()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given.string());
    ASSERT_NE(c.library, nullptr);
    BeginPass(1, c.library);
    ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
    RegistryText path;
    ASSERT_EQ(ReadModulePath(kModuleA, &path), S_OK);
    const std::u16string recorded(path.view());
    EXPECT_EQ(recorded, SystemPath(c.given).u16string());
    EXPECT_EQ(recorded.substr(1, 2), u":\\");
    EXPECT_EQ(recorded.find(u'/'), std::u16string::npos);
  }
  platform::Seam<platform::DynamicLibrary>::Get().Free(cases[1].library);
}
#endif

#ifndef _WIN32
TEST_F(Registration, FailedWritesFollowTheirOrder) {
  // Nothing can be written: the default value fails first, nothing follows.
  {
    ScopedEnvironment unusable("KIVO_REGISTRY", "/proc/kivo-cannot-be-here/registry.db");
    BeginPass(1, library);
    EXPECT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), KIVO_E_CANNOT_REGISTER);
    EXPECT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), KIVO_E_CANNOT_REGISTER);
  }
  EXPECT_FALSE(ReadEntry(kModulesKey, kModuleA).exists);
  EXPECT_FALSE(ReadEntry(kClassesKey, kClass).exists);
}
#else
// The system registry is always there: a registry named where no file
// could be takes the entries like any other.
TEST_F(Registration, TheSystemRegistryIsThereWhateverNamesIt) {
  ScopedEnvironment anywhere("KIVO_REGISTRY", (registry.folder() / "missing/registry.db").string());
  BeginPass(1, library);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
  EXPECT_EQ(host->RegisterClass(0, &kClass, 1, u"Class"), S_OK);
  EXPECT_TRUE(ReadEntry(kModulesKey, kModuleA).exists);
  EXPECT_TRUE(ReadEntry(kClassesKey, kClass).exists);
}
#endif

TEST_F(Registration, ANameTooLargeForTheRegistryFailsAlone) {
  // The call still succeeds, and what fits is written.
  std::u16string huge(600000, u'n');
  BeginPass(1, library);
  ASSERT_EQ(host->RegisterModule(0, &kModuleA, 1, u"Module"), S_OK);
  EXPECT_EQ(host->RegisterClass(0, &kClass, 3, huge.c_str()), S_OK);
  EXPECT_EQ(ReadEntry(kClassesKey, kClass), (Entry{true, Text(kModuleA), 3, u""}));
}

TEST_F(Registration, NullArgumentsAreRefused) {
  BeginPass(1, library);
  GUID id{};
  EXPECT_EQ(host->RegisterModule(0, nullptr, 1, u"Module"), E_POINTER);
  EXPECT_EQ(host->RegisterModule(0, &kModuleA, 1, nullptr), E_POINTER);
  EXPECT_EQ(host->RegisterClass(0, nullptr, 1, u"Class"), E_POINTER);
  EXPECT_EQ(host->FindClassModule(nullptr, &id), E_POINTER);
  EXPECT_EQ(host->FindClassModule(&kClass, nullptr), E_POINTER);
  EXPECT_EQ(HostAccess::Registration(*host).ModuleId(), nullptr);
}

}  // namespace
}  // namespace kivo::test
