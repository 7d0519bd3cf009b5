// Kivo.dll's export table names exactly the library's eight functions.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// Reads the loaded Kivo.dll's own PE headers in memory to check what it exports and which DLLs it
// imports. The fixture loads the library for each test and frees it afterwards. A module handle is
// the image's base address, and the offsets in the headers count from it, so adding the two gives
// a usable pointer. The pointers die with FreeLibrary, which is why the names are copied into
// strings.
std::set<std::string> ExportedNames(HMODULE module) {
  std::set<std::string> names;
  const auto* base = reinterpret_cast<const BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (directory.Size == 0) return names;
  const auto* exports =
      reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
  const auto* nameOffsets = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
  for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
    names.insert(reinterpret_cast<const char*>(base + nameOffsets[i]));
  }
  return names;
}

// Loaded by name: this program calls none of Kivo.dll's functions, so the
// linker leaves it out of the program's imports.
class ExportTable : public ::testing::Test {
 protected:
  void SetUp() override {
    library = LoadLibraryW(L"Kivo.dll");
    ASSERT_NE(library, nullptr);
  }
  void TearDown() override {
    // TearDown runs even when the assertion in SetUp failed, and then there is nothing to free.
    if (library != nullptr) FreeLibrary(library);
  }

  HMODULE library = nullptr;
};

TEST_F(ExportTable, KivoDllExportsExactlyTheEightFunctions) {
  const std::set<std::string> expected = {"DllCanUnloadNow",   "DllGetClassObject",   "DllMain",
                                          "DllRegisterServer", "DllUnregisterServer", "GetHost",
                                          "ModuleRegisterMe",  "RescanModules"};
  // Comparing whole sets catches a missing name and an extra one alike. A function exported by
  // ordinal alone has no name and would not show here.
  EXPECT_EQ(ExportedNames(library), expected);
}

TEST_F(ExportTable, KivoDllNeedsOnlySystemLibraries) {
  const auto* base = reinterpret_cast<const BYTE*>(library);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& directory =
      headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  // An empty directory would leave the loop below without a valid table to walk.
  ASSERT_NE(directory.Size, 0u);
  // The runtime libraries are linked in: no libgcc, libstdc++ or winpthread DLL.
  for (const auto* entry =
           reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
       entry->Name != 0; ++entry) {
    std::string name = reinterpret_cast<const char*>(base + entry->Name);
    // Windows ignores case in DLL names, so they are lowered before the search. The cast keeps a
    // negative char out of tolower.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A search for part of the name also finds versioned files such as libgcc_s_seh-1.dll.
    EXPECT_EQ(name.find("libgcc"), std::string::npos) << name;
    EXPECT_EQ(name.find("libstdc++"), std::string::npos) << name;
    EXPECT_EQ(name.find("winpthread"), std::string::npos) << name;
  }
}

}  // namespace
