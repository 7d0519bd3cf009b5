// Rescan of 200 and 2,000 module DLLs among ten times as many other files, against its floor.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModuleTestSupport.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Files.h"
#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "host/ModuleCandidate.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo::test {
namespace {

namespace fs = std::filesystem;

constexpr int kFolders = 20;

// `modules` copies of a module DLL; ten times as many other files, half of
// them with a ".dll" name, which the scan maps and searches, half it does
// not open. In a registry of its own, whose ROOTDIR names the tree.
struct ModuleTree {
  explicit ModuleTree(int modules) : size(modules) {
    const std::string data(32 * 1024, 'x');
    for (int index = 0; index < modules; ++index) {
      fs::path file = tree / ("folder" + std::to_string(index % kFolders)) /
                      ("module" + std::to_string(index) + ".dll");
      CopyDll(KIVO_TEST_MODULE_PAIR, file);
      this->modules.push_back(U16(file));
    }
    for (int index = 0; index < 10 * modules; ++index) {
      const char* suffix = index % 2 == 0 ? ".dll" : ".txt";
      WriteFile(tree / ("folder" + std::to_string(index % kFolders)) / "data" /
                    ("file" + std::to_string(index) + suffix),
                data);
    }
    (void)WriteStringValue(platform::HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue},
                           U16(tree.path()).c_str());
  }

  int size;
  TempRegistry registry;
  TempDirectory tree;
  std::vector<std::u16string> modules;
};

// The tree of `modules` modules; one at a time, since each names its
// registry in the environment.
ModuleTree& Tree(int modules) {
  static std::unique_ptr<ModuleTree> current;
  if (current == nullptr || current->size != modules) {
    current.reset();
    current = std::make_unique<ModuleTree>(modules);
  }
  return *current;
}

void BM_Rescan(benchmark::State& state) {
  ModuleTree& tree = Tree(static_cast<int>(state.range(0)));
  CHost* host = nullptr;
  AcquireHost(&host);
  for (auto _ : state) host->Rescan();
  host->Release();
  (void)tree;
}

// The same walk, each candidate mapped and searched, nothing loaded.
int WalkAndSearch(std::u16string& directory) {
  platform::Files& files = platform::Seam<platform::Files>::Get();
  void* listing = files.OpenListing(directory.c_str());
  if (listing == nullptr) return 0;
  int found = 0;
  platform::Files::DirectoryEntry entry;
  const size_t length = directory.size();
  while (files.NextEntry(listing, &entry)) {
    std::u16string_view name = entry.name;
    if (entry.isDirectory && (name == u"." || name == u"..")) continue;
    directory += u'/';
    directory += name;
    if (entry.isDirectory) {
      found += WalkAndSearch(directory);
    } else if (HasModuleFileName(entry.name) && MentionsModuleEntry(directory.c_str())) {
      ++found;
    }
    directory.resize(length);
  }
  files.CloseListing(listing);
  return found;
}

void BM_WalkMapAndSearch(benchmark::State& state) {
  std::u16string root = U16(Tree(static_cast<int>(state.range(0))).tree.path());
  for (auto _ : state) benchmark::DoNotOptimize(WalkAndSearch(root));
}

// Loading and freeing each module once, as the scan must.
void BM_LoadEachModule(benchmark::State& state) {
  platform::DynamicLibrary& libraries = platform::Seam<platform::DynamicLibrary>::Get();
  const ModuleTree& tree = Tree(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::u16string& module : tree.modules)
      libraries.Free(libraries.Load(module.c_str()));
  }
}

// Size by size, so that each tree is made once: the rescan, then its floor
// (the walk with each candidate searched, plus the loads).
[[maybe_unused]] const bool kRegistered = [] {
  for (int modules : {200, 2000}) {
    for (auto [name, function] : {std::pair{"BM_Rescan", &BM_Rescan},
                                  std::pair{"BM_WalkMapAndSearch", &BM_WalkMapAndSearch},
                                  std::pair{"BM_LoadEachModule", &BM_LoadEachModule}}) {
      benchmark::RegisterBenchmark(name, function)->Arg(modules)->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
}  // namespace kivo::test
