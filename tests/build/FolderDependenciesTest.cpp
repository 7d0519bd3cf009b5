// The library's folders depend on each other in one direction only, and only host/ and
// exports/ see the host object itself.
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

const fs::path kLibrary = fs::path(KIVO_SOURCE_DIR) / "Source" / "Manager";

// A library file, as "folder/name", and what it includes by quoted path.
struct SourceFile {
  std::string name;
  std::string folder;
  std::vector<std::string> includes;
};

std::vector<SourceFile> LibraryFiles() {
  static const std::regex include(R"(^\s*#\s*include\s+"([^"]+)\")");
  std::vector<SourceFile> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(kLibrary)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    const fs::path relative = fs::relative(entry.path(), kLibrary);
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

// The checker itself: a planted cycle is found.
TEST(FolderDependencies, ACycleIsFound) {
  const std::map<std::string, std::set<std::string>> graph = {
      {"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}, {"d", {"a"}}};
  EXPECT_EQ(Cycles(graph), std::vector<std::string>{"a -> b -> c -> a"});
}

}  // namespace
