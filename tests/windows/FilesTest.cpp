// Files on Windows: mappings of whole files, and listings that never enter a reparse point.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Platform/Files.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;
using platform::Files;
using platform::Seam;

std::u16string Wide(const fs::path& path) { return path.u16string(); }

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Each entry's name and whether the listing calls it a directory.
std::map<std::u16string, bool> List(const fs::path& folder) {
  std::map<std::u16string, bool> entries;
  Files& files = Seam<Files>::Get();
  void* listing = files.OpenListing(Wide(folder).c_str());
  EXPECT_NE(listing, nullptr);
  if (listing == nullptr) return entries;
  Files::DirectoryEntry entry{};
  while (files.NextEntry(listing, &entry)) entries[entry.name] = entry.isDirectory;
  files.CloseListing(listing);
  return entries;
}

TEST(WindowsFiles, AListingNamesEachEntryAndRealFoldersAsFolders) {
  TempDirectory folder;
  fs::create_directory(folder / "real");
  WriteFile(folder / "file.dll", "MZ");
  const std::map<std::u16string, bool> entries = List(folder.path());
  const std::map<std::u16string, bool> expected = {
      {u".", true}, {u"..", true}, {u"real", true}, {u"file.dll", false}};
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(Seam<Files>::Get().OpenListing(Wide(folder / "missing").c_str()), nullptr);
}

// The build made "link", a symbolic link to "real" beside it, which the
// system shows as a reparse point: a walk must never enter it.
TEST(WindowsFiles, ALinkToAFolderIsNeverAFolder) {
  const std::map<std::u16string, bool> entries = List(KIVO_TEST_LISTING);
  ASSERT_EQ(entries.count(u"link"), 1u);
  EXPECT_FALSE(entries.at(u"link"));
  EXPECT_TRUE(entries.at(u"real"));
}

TEST(WindowsFiles, AWholeFileMapsAndAFolderOrAnEmptyFileDoesNot) {
  TempDirectory folder;
  WriteFile(folder / "module.dll", "MZ and the rest");
  WriteFile(folder / "empty.dll", "");
  Files& files = Seam<Files>::Get();
  Files::MappedFile file;
  ASSERT_TRUE(files.Open(Wide(folder / "module.dll").c_str(), &file));
  EXPECT_EQ(file.size, 15u);
  ASSERT_TRUE(files.Map(&file));
  EXPECT_EQ(std::string(static_cast<const char*>(file.view), 15), "MZ and the rest");
  files.Close(&file);
  EXPECT_EQ(file.view, nullptr);

  ASSERT_TRUE(files.Open(Wide(folder / "empty.dll").c_str(), &file));
  EXPECT_FALSE(files.Map(&file));
  files.Close(&file);
  EXPECT_FALSE(files.Open(Wide(folder.path()).c_str(), &file));
  EXPECT_FALSE(files.Open(Wide(folder / "missing.dll").c_str(), &file));
}

}  // namespace
}  // namespace kivo::test
