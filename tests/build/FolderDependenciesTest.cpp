// The library's folders depend on each other in one direction only, only host/ and
// exports/ see the host object itself, and what one system's half of the platform
// layer or the tooling declares stays inside that library.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kProject = fs::path(KIVO_SOURCE_DIR);
const fs::path kLibrary = kProject / "Source" / "Manager";

// A source file under a root, as "folder/name", and what it includes by quoted path.
struct SourceFile {
  std::string name;
  std::string folder;
  std::vector<std::string> includes;
};

std::vector<SourceFile> SourceFiles(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<SourceFile> files;
  if (!fs::is_directory(root)) return files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (extension != ".h" && extension != ".cpp" && extension != ".c")) {
      continue;
    }
    const fs::path relative = fs::relative(entry.path(), root);
    SourceFile file{relative.generic_string(), relative.begin()->string(), {}};
    std::ifstream text(entry.path());
    std::smatch match;
    for (std::string line; std::getline(text, line);) {
      if (std::regex_search(line, match, include)) file.includes.push_back(match[1]);
    }
    files.push_back(std::move(file));
  }
  return files;
}

std::vector<SourceFile> LibraryFiles() { return SourceFiles(kLibrary); }

// The library whose system half ("Platform/Win32/", "Tooling/Posix/") an
// included header is in; empty for a header every system shares.
std::string SystemHalfOf(const std::string& included) {
  static const std::regex half(R"(^(Platform|Tooling)/(Posix|Win32)/)");
  std::smatch match;
  return std::regex_search(included, match, half) ? match[1].str() : std::string();
}

// Folder to the library folders its files include from.
std::map<std::string, std::set<std::string>> FolderGraph(const std::vector<SourceFile>& files) {
  std::set<std::string> folders;
  for (const SourceFile& file : files) folders.insert(file.folder);
  std::map<std::string, std::set<std::string>> graph;
  for (const SourceFile& file : files) {
    graph[file.folder];
    for (const std::string& included : file.includes) {
      const std::string target = included.substr(0, included.find('/'));
      if (target != file.folder && folders.count(target) != 0) graph[file.folder].insert(target);
    }
  }
  return graph;
}

// Each folder on a cycle, written as the path back to itself.
std::vector<std::string> Cycles(const std::map<std::string, std::set<std::string>>& graph) {
  std::vector<std::string> cycles;
  std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
  std::vector<std::string> path;
  std::function<void(const std::string&)> visit = [&](const std::string& folder) {
    state[folder] = 1;
    path.push_back(folder);
    for (const std::string& next : graph.at(folder)) {
      if (state[next] == 1) {
        std::string cycle;
        for (auto at = std::find(path.begin(), path.end(), next); at != path.end(); ++at) {
          cycle += *at + " -> ";
        }
        cycles.push_back(cycle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[folder] = 2;
  };
  for (const auto& [folder, targets] : graph) {
    if (state[folder] == 0) visit(folder);
  }
  return cycles;
}

TEST(FolderDependencies, TheLibraryFoldersFormNoCycle) {
  const auto graph = FolderGraph(LibraryFiles());
  ASSERT_GE(graph.size(), 6u) << "the library's folders were not found under " << kLibrary;
  EXPECT_EQ(Cycles(graph), std::vector<std::string>{});
}

TEST(FolderDependencies, OnlyHostAndExportsIncludeTheHost) {
  std::vector<std::string> outside;
  for (const SourceFile& file : LibraryFiles()) {
    if (file.folder == "host" || file.folder == "exports") continue;
    for (const std::string& included : file.includes) {
      if (included == "host/Host.h") outside.push_back(file.name);
    }
  }
  EXPECT_EQ(outside, std::vector<std::string>{});
}

// Each system's half of a library is its own business: the other library,
// the tool and the tests see only the headers every system shares.
TEST(FolderDependencies, OnlyALibraryIncludesItsSystemHalves) {
  std::vector<std::string> outside;
  size_t inside = 0;
  for (const std::string top : {"Source", "tools", "tests", "bench", "fuzz", "examples"}) {
    for (const SourceFile& file : SourceFiles(kProject / top)) {
      for (const std::string& included : file.includes) {
        const std::string half = SystemHalfOf(included);
        if (half.empty()) continue;
        if (top == "Source" && file.folder == half) {
          ++inside;
        } else {
          outside.push_back(top + "/" + file.name + " includes " + included);
        }
      }
    }
  }
  ASSERT_GT(inside, 0u) << "no system half's header was found under " << kProject / "Source";
  EXPECT_EQ(outside, std::vector<std::string>{});
}

TEST(FolderDependencies, SystemHalvesAreToldByTheirFolder) {
  EXPECT_EQ(SystemHalfOf("Platform/Win32/WideText.h"), "Platform");
  EXPECT_EQ(SystemHalfOf("Platform/Posix/Registry/RegistryCursor.h"), "Platform");
  EXPECT_EQ(SystemHalfOf("Tooling/Win32/Anything.h"), "Tooling");
  EXPECT_EQ(SystemHalfOf("Platform/SystemMessage.h"), "");
  EXPECT_EQ(SystemHalfOf("Tooling/SystemError.h"), "");
  EXPECT_EQ(SystemHalfOf("host/Win32Names.h"), "");
}

// The checker itself: a planted cycle is found.
TEST(FolderDependencies, ACycleIsFound) {
  const std::map<std::string, std::set<std::string>> graph = {
      {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
  EXPECT_EQ(Cycles(graph), std::vector<std::string>{"a -> b -> c -> a"});
}

}  // namespace
