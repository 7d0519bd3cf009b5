// Rescan of 200 module DLLs among 2,000 other files, against walking, mapping and searching alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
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

constexpr int kModules = 200;
constexpr int kOtherFiles = 2000;
constexpr int kFolders = 20;

// 200 copies of a module DLL; 1,000 other files with a ".dll" name, which
// the scan maps and searches; 1,000 more it does not open.
struct ModuleTree {
  ModuleTree() {
    const std::string data(32 * 1024, 'x');
    for (int index = 0; index < kModules; ++index) {
      fs::path file = tree / ("folder" + std::to_string(index % kFolders)) /
                      ("module" + std::to_string(index) + ".dll");
      CopyDll(KIVO_TEST_MODULE_PAIR, file);
      modules.push_back(U16(file));
    }
    for (int index = 0; index < kOtherFiles; ++index) {
      const char* suffix = index % 2 == 0 ? ".dll" : ".txt";
      WriteFile(tree / ("folder" + std::to_string(index % kFolders)) / "data" /
                    ("file" + std::to_string(index) + suffix),
                data);
    }
    (void)WriteStringValue(platform::HKEY_LOCAL_MACHINE, {kZentrovaKey, kRootDirValue},
                           U16(tree.path()).c_str());
  }

  TempRegistry registry;
  TempDirectory tree;
  std::vector<std::u16string> modules;
};

ModuleTree& Tree() {
  static ModuleTree tree;
  return tree;
}

void BM_Rescan(benchmark::State& state) {
  ModuleTree& tree = Tree();
  CHost* host = nullptr;
  AcquireHost(&host);
  for (auto _ : state) host->Rescan();
  host->Release();
  (void)tree;
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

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
  std::u16string root = U16(Tree().tree.path());
  for (auto _ : state) benchmark::DoNotOptimize(WalkAndSearch(root));
}
BENCHMARK(BM_WalkMapAndSearch)->Unit(benchmark::kMillisecond);

// Loading and freeing each module once, as the scan must.
void BM_LoadEachModule(benchmark::State& state) {
  platform::DynamicLibrary& libraries = platform::Seam<platform::DynamicLibrary>::Get();
  for (auto _ : state) {
    for (const std::u16string& module : Tree().modules)
      libraries.Free(libraries.Load(module.c_str()));
  }
}
BENCHMARK(BM_LoadEachModule)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::test
