// The missing-class alert end to end: a real module DLL, a registry file, the alert stream.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "NamingModule.h"
#include "NativeLibrary.h"
#include "TestEnvironment.h"
#include "kivo/Kivo.h"

namespace kivo::test {
namespace {

class MissingClassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library = OpenLibrary(KIVO_TEST_NAMING_MODULE);
    ASSERT_NE(library, nullptr) << LibraryError();
    ASSERT_EQ(ModuleRegisterMe(library, 1), S_OK);
    ASSERT_EQ(GetHost(&host), S_OK);
  }
  void TearDown() override {
    // The host's end leaves loaded modules alone: free ours first.
    if (sheet != nullptr) sheet->Release();
    DllCanUnloadNow();
    if (host != nullptr) host->Release();
    if (library != nullptr) CloseLibrary(library);
  }

  // Loads the module into the host by creating the class it serves. The
  // object keeps the module loaded until the test ends.
  void LoadTheModule() {
    ASSERT_EQ(
        host->CreateInstance(kSheetClass, nullptr, IID_IUnknown, reinterpret_cast<void**>(&sheet)),
        S_OK);
  }

  HRESULT CreateMissing(const GUID& clsid) {
    void* object = &object;
    HRESULT result = host->CreateInstance(clsid, nullptr, IID_IUnknown, &object);
    EXPECT_EQ(object, nullptr);
    return result;
  }

  std::string Alerts() const {
    std::ifstream file(folder / "alerts.log");
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  TempRegistry registry;
  TempDirectory folder;
  ScopedEnvironment alertLog{"KIVO_ALERT_LOG", (folder / "alerts.log").string()};
  ScopedEnvironment debugLog{"KIVO_DEBUG_LOG", (folder / "debug.log").string()};
  void* library = nullptr;
  IHost* host = nullptr;
  IUnknown* sheet = nullptr;
};

TEST_F(MissingClassTest, ShowsTheNameTheLoadedModuleDeclares) {
  LoadTheModule();
  EXPECT_EQ(CreateMissing(kGridClass), E_FAIL);
  EXPECT_EQ(Alerts(), "Alert: Missing class: Grid\n");
}

TEST_F(MissingClassTest, AWideNameIsShownInFull) {
  LoadTheModule();
  EXPECT_EQ(CreateMissing(kWideGridClass), E_FAIL);
  EXPECT_EQ(Alerts(),
            "Alert: Missing class: \xD0\xA1\xD0\xB5\xD1\x82\xD0\xBA\xD0\xB0 \xE2\x82\xAC\n");
}

TEST_F(MissingClassTest, NothingIsShownForAClassNobodyNames) {
  LoadTheModule();
  EXPECT_EQ(CreateMissing(kNamelessClass), E_FAIL);
  EXPECT_EQ(Alerts(), "");
}

TEST_F(MissingClassTest, ModulesThatAreRegisteredButNotLoadedAreNotAsked) {
  EXPECT_EQ(CreateMissing(kGridClass), E_FAIL);
  EXPECT_EQ(Alerts(), "");
}

TEST_F(MissingClassTest, AModuleWithoutObjectsIsFreedBeforeItCanBeAsked) {
  LoadTheModule();
  sheet->Release();  // the module marks itself unused
  sheet = nullptr;
  // The retry after the rescan frees unused modules first.
  EXPECT_EQ(CreateMissing(kGridClass), E_FAIL);
  EXPECT_EQ(Alerts(), "");
}

TEST_F(MissingClassTest, EachFailedCreationReportsOnce) {
  LoadTheModule();
  EXPECT_EQ(CreateMissing(kGridClass), E_FAIL);  // after a rescan
  EXPECT_EQ(CreateMissing(kGridClass), E_FAIL);  // without one
  EXPECT_EQ(Alerts(), "Alert: Missing class: Grid\nAlert: Missing class: Grid\n");
}

}  // namespace
}  // namespace kivo::test
