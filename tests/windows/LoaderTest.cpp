// The loader on Windows: names with a folder, and why a load failed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/DynamicLibrary.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using platform::DynamicLibrary;
using platform::Seam;

// Drives the platform's loader through real loads: by relative path, of a missing file and of a
// built-in library. Each test takes the shared loader from the seam and frees what it loaded. The
// working directory belongs to the whole process, so the fixture notes it at construction and
// restores it after each test.
class WindowsLoader : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(startedIn_); }

  DynamicLibrary& loader = Seam<DynamicLibrary>::Get();

 private:
  fs::path startedIn_ = fs::current_path();
};

TEST_F(WindowsLoader, ARelativeNameIsTakenFromTheWorkingDirectoryAndNamedInFull) {
  const fs::path library = KIVO_TEST_DLL_PLAIN;
  // With its drive, before the working directory moves to another one.
  const fs::path named = fs::absolute(library);
  fs::current_path(library.parent_path().parent_path());
  // For D:/out/mods/plain.dll the working directory is D:/out and this is mods/plain.dll, with
  // forward slashes.
  const std::u16string relative =
      (library.parent_path().filename() / library.filename()).generic_u16string();
  void* handle = loader.Load(relative.c_str());
  ASSERT_NE(handle, nullptr) << platform::LastLoadFailureText();
  // Named in full, so the name stays right once the directory changes.
  fs::current_path(fs::temp_directory_path());
  char16_t name[512];
  size_t length = loader.FileName(handle, name, std::size(name));
  ASSERT_GT(length, 0u);
  // Asks whether both paths lead to the same file, so differences in case or slashes do not
  // matter.
  EXPECT_TRUE(fs::equivalent(fs::path(std::u16string(name, length)), named))
      << fs::path(std::u16string(name, length)).string() << " is not " << named.string();
  loader.Free(handle);
}

TEST_F(WindowsLoader, AMissingLibraryFailsWithTheSystemsCodeAndNamesTheFile) {
  EXPECT_EQ(loader.Load(u"Z:/kivo-no-such-folder/missing.dll"), nullptr);
  EXPECT_NE(loader.LastError(), 0u);
  // An absent file must stay distinct from exhausted memory, so any nonzero code but this one
  // passes.
  EXPECT_NE(loader.LastError(), 8u) << "8 means out of memory to the caller";
  EXPECT_NE(platform::LastLoadFailureText().find("missing.dll"), std::string::npos)
      << platform::LastLoadFailureText();
}

TEST_F(WindowsLoader, TheSocketLibraryIsBuiltInUnderItsDeviceName) {
  void* sockets = loader.Load(u"winsock.dll");
  ASSERT_NE(sockets, nullptr);
  EXPECT_NE(loader.Lookup(sockets, u"WSAStartup"), nullptr);
  EXPECT_NE(loader.Lookup(sockets, u"setsockopt"), nullptr);
  // The system's socket library does export recv, so null shows that the lookup did not fall
  // through to it.
  EXPECT_EQ(loader.Lookup(sockets, u"recv"), nullptr) << "only the device's functions";
  loader.Free(sockets);
}

}  // namespace
}  // namespace kivo::test
