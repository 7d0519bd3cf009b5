// ScanDirectory: what the walk enters, what it examines and what it loads.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <link.h>
#endif

#include <algorithm>
#include <set>
#include <string>

#include "HostFixture.h"
#include "ModuleTestSupport.h"
#include "RecordingSeams.h"
#include "host/ScanDirectory.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

class ScanDirectoryTest : public HostFixture {
 protected:
  // Walks `root` with the recording seams in place.
  void Scan(const fs::path& root) {
    platform::ScopedSeam<platform::Files> filesSeam(files);
    platform::ScopedSeam<platform::DynamicLibrary> librariesSeam(libraries);
    ScanPath path;
    ASSERT_TRUE(path.Append(U16(root).c_str()));
    ScanDirectory(*host, path);
    EXPECT_EQ(path.Text(), U16(fs::path(root).make_preferred()))
        << "the walk gives its buffer back as it found it";
  }
  [[nodiscard]] std::set<std::string> Loaded() const {
    return {libraries.loaded.begin(), libraries.loaded.end()};
  }
  [[nodiscard]] std::multiset<std::string> Opened() const {
    return {files.opened.begin(), files.opened.end()};
  }
  // `relative` below the tree as the scan names it: the system's separator throughout.
  [[nodiscard]] std::string Under(const std::string& relative) const {
    return (tree / relative).make_preferred().string();
  }

  TempDirectory tree;
  RecordingFiles files;
  RecordingLibraries libraries;
};

TEST_F(ScanDirectoryTest, LoadsExactlyTheCandidatesThatMentionTheEntry) {
  const std::string pattern("_CreateModule\0", 14);
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / "pair.dll");
  CopyDll(KIVO_TEST_DLL_PLAIN, tree / "plain.dll");
  CopyDll(KIVO_TEST_DLL_DATA_ONLY, tree / "data.dll");
  CopyDll(KIVO_TEST_MODULE_FAILING, tree / "failing.dll");
  CopyDll(KIVO_TEST_MODULE_UNRESOLVED, tree / "unresolved.dll");
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / "pair.so");
  WriteFile(tree / "notes.txt", pattern);
  WriteFile(tree / "short.dll", pattern.substr(0, 13));
  WriteFile(tree / "garbage.DLL", "not a library " + pattern);
  WriteFile(tree / "empty.dll", "");
  {
    // A library cut short, with the pattern still in it.
    std::string head(4096, '\0');
    std::ifstream(KIVO_TEST_MODULE_PAIR, std::ios::binary).read(head.data(), 4096);
    WriteFile(tree / "truncated.dll", head + pattern);
  }
#ifndef _WIN32
  // A pipe named like a module, which the scan must not wait on.
  ASSERT_EQ(mkfifo((tree / "pipe.dll").c_str(), 0600), 0);
  constexpr int kPipes = 1;
#else
  constexpr int kPipes = 0;
#endif
  fs::create_directory(tree / "folder.dll");

  Scan(tree.path());

  const std::string root = tree.path().string();
  EXPECT_EQ(Loaded(), (std::set<std::string>{Under("pair.dll"), Under("data.dll"),
                                             Under("failing.dll"), Under("unresolved.dll"),
                                             Under("garbage.DLL"), Under("truncated.dll")}));
  // Only names ending in ".dll" are opened, each once.
  std::multiset<std::string> opened{
      Under("pair.dll"),    Under("plain.dll"),      Under("data.dll"),
      Under("failing.dll"), Under("unresolved.dll"), Under("short.dll"),
      Under("garbage.DLL"), Under("empty.dll"),      Under("truncated.dll")};
  if (kPipes != 0) opened.insert(Under("pipe.dll"));
  EXPECT_EQ(Opened(), opened);
  // Everything that opened is closed again; the pipe never opened.
  EXPECT_EQ(files.closes, static_cast<int>(files.opened.size()) - kPipes);
  // Libraries that loaded are freed again: pair, data, failing.
  EXPECT_EQ(libraries.frees, 3);
  EXPECT_EQ(files.listed, (std::vector<std::string>{root, Under("folder.dll")}));
}

// True when every directory's events form one unbroken run that starts with
// its listing: nothing else happens between entering it and leaving it.
bool IsDepthFirst(const std::vector<std::string>& events) {
  for (size_t start = 0; start < events.size(); ++start) {
    const std::string& directory = events[start];
    if (directory.back() != static_cast<char>(platform::kPathSeparator)) continue;
    size_t end = start + 1;
    while (end < events.size() && events[end].starts_with(directory)) ++end;
    for (size_t later = end; later < events.size(); ++later) {
      if (events[later].starts_with(directory)) return false;
    }
  }
  return true;
}

TEST_F(ScanDirectoryTest, WalksDepthFirstAndNeverEntersDotEntries) {
  for (const char* file : {"a/one.dll", "a/deep/two.dll", "a/deep/deeper/three.dll", "b/four.dll",
                           "b/c/five.dll", "six.dll", "d/e/f/g/seven.dll"}) {
    WriteFile(tree / file, "x");
  }
  fs::create_directories(tree / "empty");

  Scan(tree.path());

  EXPECT_TRUE(IsDepthFirst(files.events)) << ::testing::PrintToString(files.events);
  const std::string root = tree.path().string();
  std::set<std::string> listed(files.listed.begin(), files.listed.end());
  EXPECT_EQ(listed.size(), files.listed.size()) << "each directory is listed once";
  EXPECT_EQ(listed,
            (std::set<std::string>{root, Under("a"), Under("a/deep"), Under("a/deep/deeper"),
                                   Under("b"), Under("b/c"), Under("d"), Under("d/e"),
                                   Under("d/e/f"), Under("d/e/f/g"), Under("empty")}));
  EXPECT_EQ(files.opened.size(), 7u);
}

// A root written with '/' (which Windows takes too) is walked, and its files
// named, with the system's separator throughout.
TEST_F(ScanDirectoryTest, PathsTakeTheSystemsSeparatorThroughout) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / "sub" / "pair.dll");

  Scan(tree.path().generic_string());

  EXPECT_EQ(Loaded(), std::set<std::string>{Under("sub/pair.dll")});
  EXPECT_EQ(files.listed, (std::vector<std::string>{tree.path().string(), Under("sub")}));
}

#ifndef _WIN32
// Wine cannot make a symbolic link (tests/windows lists one made on the
// build's side).
TEST_F(ScanDirectoryTest, SymbolicLinksNeverMakeTheWalkLoop) {
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / "a" / "pair.dll");
  fs::create_directory_symlink(tree.path(), tree / "a" / "to-root");
  fs::create_directory_symlink("..", tree / "a" / "up");
  fs::create_directory_symlink(".", tree / "a" / "self.dll");
  fs::create_directory_symlink("loop-b", tree / "loop-a");
  fs::create_directory_symlink("loop-a", tree / "loop-b");
  fs::create_symlink(tree / "a" / "pair.dll", tree / "link.dll");

  Scan(tree.path());

  const std::string root = tree.path().string();
  EXPECT_EQ(std::set<std::string>(files.listed.begin(), files.listed.end()),
            (std::set<std::string>{root, Under("a")}));
  // A link to a file is examined like the file; a link to a directory is
  // neither entered nor loaded.
  EXPECT_EQ(Loaded(), (std::set<std::string>{Under("a/pair.dll"), Under("link.dll")}));
}
#endif

TEST_F(ScanDirectoryTest, PathsThatWouldNotFitAreSkipped) {
  // Paths of 259 characters fit the scan's buffer; 260 do not.
  const std::string root = tree.path().string();
  ASSERT_LT(root.size() + 60, 259u);
  const std::string folder(259 - root.size() - 1 - 1 - 50, 'd');  // root/folder/<50>
  const fs::path inside = tree / folder;
  const std::string fits = std::string(45, 'f') + ".dll";     // 49 characters
  const std::string exactly = std::string(46, 'e') + ".dll";  // 50: the path is 259
  const std::string tooLong = std::string(47, 't') + ".dll";  // 51: the path is 260
  CopyDll(KIVO_TEST_MODULE_PAIR, inside / fits);
  CopyDll(KIVO_TEST_MODULE_PAIR, inside / exactly);
  CopyDll(KIVO_TEST_MODULE_PAIR, inside / tooLong);
  // A directory whose own path fits, but none of whose entries could.
  const fs::path full = inside / std::string(258 - (root.size() + 1 + folder.size() + 1), 'x');
  ASSERT_EQ(full.string().size(), 258u);
  CopyDll(KIVO_TEST_MODULE_PAIR, full / "a.dll");
  // A tree far beyond the buffer.
  CopyDll(KIVO_TEST_MODULE_PAIR, tree / std::string(200, 'p') / std::string(200, 'q') / "deep.dll");
  ASSERT_EQ((inside / exactly).string().size(), 259u);

  Scan(tree.path());

  EXPECT_EQ(Loaded(),
            (std::set<std::string>{(inside / fits).string(), (inside / exactly).string()}));
  for (const std::string& listed : files.listed) EXPECT_LE(listed.size(), 259u);
}

#ifndef _WIN32
// ELF libraries, found through the dynamic linker.
// The shared objects this process has loaded, real libraries of the system.
std::vector<fs::path> SystemLibraries() {
  std::vector<fs::path> found;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* data) {
        fs::path path = info->dlpi_name != nullptr ? info->dlpi_name : "";
        if (path.is_absolute() && path.string().find("kivo") == std::string::npos) {
          static_cast<std::vector<fs::path>*>(data)->push_back(path);
        }
        return 0;
      },
      &found);
  return found;
}

TEST_F(ScanDirectoryTest, RealSystemLibrariesUnderDllNamesAreNotLoaded) {
  std::vector<fs::path> system = SystemLibraries();
  ASSERT_GE(system.size(), 3u);
  int index = 0;
  for (const fs::path& library : system) {
    std::string name = library.filename().string() + ".dll";
    fs::path target = tree / ("lib" + std::to_string(index++ % 3)) / name;
    fs::create_directories(target.parent_path());
    fs::copy_file(library, target, fs::copy_options::overwrite_existing);
  }

  Scan(tree.path());

  EXPECT_EQ(files.opened.size(), system.size());
  EXPECT_TRUE(libraries.loaded.empty()) << ::testing::PrintToString(libraries.loaded);
}
#endif

}  // namespace
}  // namespace kivo::test
