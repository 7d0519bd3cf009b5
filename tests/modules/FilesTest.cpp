// Files: mappings of regular files only, and listings that never present a link as a directory.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <map>
#include <string>

#include "ModuleTestSupport.h"
#include "Platform/Files.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

using platform::Files;

// These tests run the platform's real Files implementation on temporary folders. A file goes
// through Open, which fills in a MappedFile, then Map, which adds the view, and finally Close,
// which resets the structure. A folder goes through OpenListing, repeated NextEntry calls and
// CloseListing, which ListDirectory gathers into a map from UTF-8 name to directory flag.
Files& RealFiles() { return platform::Seam<Files>::Get(); }

std::map<std::string, bool> ListDirectory(const std::filesystem::path& directory) {
  std::map<std::string, bool> entries;
  void* listing = RealFiles().OpenListing(U16(directory).c_str());
  EXPECT_NE(listing, nullptr);
  // EXPECT records the failure but does not stop the function, so this return keeps a null listing
  // away from NextEntry.
  if (listing == nullptr) return entries;
  Files::DirectoryEntry entry;
  while (RealFiles().NextEntry(listing, &entry)) {
    // The same entry structure is filled again on every round, so the name is converted into a
    // string of its own here.
    entries[platform::Utf16ToUtf8(entry.name)] = entry.isDirectory;
  }
  RealFiles().CloseListing(listing);
  return entries;
}

TEST(Files, MapsTheWholeFileReadOnly) {
  TempDirectory folder;
  WriteFile(folder / "data.dll", "0123456789abcdef");
  Files::MappedFile file;
  ASSERT_TRUE(RealFiles().Open(U16(folder / "data.dll").c_str(), &file));
  EXPECT_EQ(file.size, 16u);
  ASSERT_TRUE(RealFiles().Map(&file));
  // The length is passed explicitly because the mapped bytes have no terminator after them.
  EXPECT_EQ(std::string(static_cast<const char*>(file.view), 16), "0123456789abcdef");
  RealFiles().Close(&file);
  // Close puts the structure back to its unopened state, so neither the old handle nor the old
  // view can be used by mistake.
  EXPECT_EQ(file.handle, -1);
  EXPECT_EQ(file.view, nullptr);
}

TEST(Files, OpensOnlyExistingRegularFiles) {
  TempDirectory folder;
  std::filesystem::create_directory(folder / "folder.dll");
#ifndef _WIN32
  ASSERT_EQ(mkfifo((folder / "pipe.dll").c_str(), 0600), 0);
#endif
  WriteFile(folder / "empty.dll", "");
  Files::MappedFile file;
  EXPECT_FALSE(RealFiles().Open(U16(folder / "missing.dll").c_str(), &file));
  EXPECT_FALSE(RealFiles().Open(U16(folder / "folder.dll").c_str(), &file));
#ifndef _WIN32
  // A pipe would block a reader until a writer comes.
  EXPECT_FALSE(RealFiles().Open(U16(folder / "pipe.dll").c_str(), &file));
#endif
  // A refused Open leaves no handle behind, so none of the attempts above needs a Close.
  EXPECT_EQ(file.handle, -1);
  // An empty file opens but has nothing to map.
  ASSERT_TRUE(RealFiles().Open(U16(folder / "empty.dll").c_str(), &file));
  EXPECT_FALSE(RealFiles().Map(&file));
  // Map failed but Open succeeded, so the handle still has to be closed.
  RealFiles().Close(&file);
}

#ifndef _WIN32
// Wine cannot make links; tests/windows lists one made on the build's side.
TEST(Files, ListingShowsDotEntriesAndNeverCallsALinkADirectory) {
  TempDirectory folder;
  std::filesystem::create_directory(folder / "sub");
  WriteFile(folder / "file.dll", "x");
  // This link leads back to the folder that holds it, so a recursive walk that took it for a
  // directory would go round in circles.
  std::filesystem::create_directory_symlink(folder.path(), folder / "loop");
  std::filesystem::create_symlink(folder / "file.dll", folder / "link.dll");
  std::map<std::string, bool> expected = {{".", true},     {"..", true},
                                          {"sub", true},   {"file.dll", false},
                                          {"loop", false}, {"link.dll", false}};
  // Comparing whole maps also catches a missing or an extra entry, not just a wrong flag.
  EXPECT_EQ(ListDirectory(folder.path()), expected);
}
#endif

TEST(Files, ListingOfWhatIsNoDirectoryFails) {
  TempDirectory folder;
  WriteFile(folder / "file", "x");
  EXPECT_EQ(RealFiles().OpenListing(U16(folder / "missing").c_str()), nullptr);
  // The path exists here, unlike the one above, but it is a regular file.
  EXPECT_EQ(RealFiles().OpenListing(U16(folder / "file").c_str()), nullptr);
}

TEST(Files, NonAsciiNamesRoundTrip) {
  TempDirectory folder;
  const std::string name = "mod\xC3\xBCl\xE2\x82\xAC.dll";  // "modül€.dll"
  // The name as UTF-8 on every system, not in Windows' 8-bit code page.
  const std::filesystem::path file = folder.path() / std::u8string(name.begin(), name.end());
  WriteFile(file, "x");
  EXPECT_EQ(ListDirectory(folder.path()).count(name), 1u);
  Files::MappedFile mapped;
  ASSERT_TRUE(RealFiles().Open(U16(file).c_str(), &mapped));
  RealFiles().Close(&mapped);
}

}  // namespace
}  // namespace kivo::test
