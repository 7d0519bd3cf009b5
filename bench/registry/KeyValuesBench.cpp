// One key of 1,000 to 100,000 values: export, query and a walk of its values, beside
// raw SQLite reading the same rows; the export of one key of as many subkeys; and a
// rescan's clearing of stale class keys.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include "RegistryBenchmarks.h"
#include "Tooling/RegFile.h"
#include "registry/KeyDeletion.h"
#include "registry/KeyPaths.h"
#include "registry/RegistryLayout.h"

namespace kivo::bench {
namespace {

using platform::HKEY_LOCAL_MACHINE;
using platform::kRegSuccess;
using platform::Registry;
using platform::RegistryKey;
using platform::Seam;

constexpr char16_t kManyKey[] = u"Software\\Many";

// A registry file whose key HKEY_LOCAL_MACHINE\Software\Many holds `count`
// text values, or `count` subkeys of one text value each, made once for each.
const std::string& FileWith(int count, bool subkeys) {
  static std::map<std::pair<int, bool>, std::unique_ptr<test::TempDirectory>> folders;
  static std::map<std::pair<int, bool>, std::string> files;
  const std::pair<int, bool> shape{count, subkeys};
  if (auto found = files.find(shape); found != files.end()) return found->second;
  auto& folder = folders[shape] = std::make_unique<test::TempDirectory>();
  std::string file = (*folder / "values.db").string();
  setenv("KIVO_REGISTRY", file.c_str(), 1);
  Registry& registry = Seam<Registry>::Get();
  registry.Atomically([&] {
    RegistryKey key = platform::kNoKey;
    registry.CreateKey(HKEY_LOCAL_MACHINE, kManyKey, 0, &key);
    for (int i = 0; i < count; ++i) {
      std::string name = (subkeys ? "key" : "value") + std::to_string(i);
      std::u16string wide(name.begin(), name.end());
      static constexpr char16_t kText[] = u"/opt/kivo/modules/lib.so";
      if (subkeys) {
        RegistryKey subkey = platform::kNoKey;
        registry.CreateKey(key, wide.c_str(), 0, &subkey);
        registry.SetValue(subkey, u"path", platform::REG_SZ, kText, sizeof kText);
        registry.CloseKey(subkey);
      } else {
        registry.SetValue(key, wide.c_str(), platform::REG_SZ, kText, sizeof kText);
      }
    }
    registry.CloseKey(key);
    return kRegSuccess;
  });
  registry.FlushKey(HKEY_LOCAL_MACHINE);
  return files[shape] = file;
}
const std::string& FileWithValues(int count) { return FileWith(count, false); }

// An export of the key, or (keyOnly) what kivo reg query KEY reads: its section alone.
void BM_ExportKeyValues(benchmark::State& state, bool keyOnly) {
  setenv("KIVO_REGISTRY", FileWithValues(static_cast<int>(state.range(0))).c_str(), 1);
  for (auto _ : state) {
    std::string text;
    platform::RegFileError error;
    if (!platform::ExportRegFile(u"HKEY_LOCAL_MACHINE\\Software\\Many", &text, &error, keyOnly)) {
      state.SkipWithError(error.message.c_str());
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK_CAPTURE(BM_ExportKeyValues, Export, false)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();
BENCHMARK_CAPTURE(BM_ExportKeyValues, Query, true)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity();

// An export of a key of many subkeys: each one's section, values and (no)
// subkeys are read between two steps of its parent's enumeration.
void BM_ExportKeySubkeys(benchmark::State& state) {
  setenv("KIVO_REGISTRY", FileWith(static_cast<int>(state.range(0)), true).c_str(), 1);
  for (auto _ : state) {
    std::string text;
    platform::RegFileError error;
    if (!platform::ExportRegFile(u"HKEY_LOCAL_MACHINE\\Software\\Many", &text, &error)) {
      state.SkipWithError(error.message.c_str());
    }
    benchmark::DoNotOptimize(text);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExportKeySubkeys)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// A depth-first walk through the store itself: each subkey entered (its
// subkeys and a value looked at) between two steps of its parent's.
void BM_WalkSubkeysEnteringEach(benchmark::State& state) {
  setenv("KIVO_REGISTRY", FileWith(static_cast<int>(state.range(0)), true).c_str(), 1);
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = platform::kNoKey;
  registry.OpenKey(HKEY_LOCAL_MACHINE, kManyKey, 0, &key);
  for (auto _ : state) {
    registry.ReadTogether([&] {
      char16_t name[256];
      for (uint32_t index = 0, length = 256;
           registry.EnumKey(key, index, name, &length) == kRegSuccess; ++index, length = 256) {
        RegistryKey child = platform::kNoKey;
        registry.OpenKey(key, name, 0, &child);
        char16_t inner[256];
        uint32_t innerLength = 256;
        benchmark::DoNotOptimize(registry.EnumKey(child, 0, inner, &innerLength));
        innerLength = 256;
        benchmark::DoNotOptimize(
            registry.EnumValue(child, 0, inner, &innerLength, nullptr, nullptr, nullptr));
        registry.CloseKey(child);
      }
      return kRegSuccess;
    });
  }
  registry.CloseKey(key);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WalkSubkeysEnteringEach)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// Each value asked twice, for its size and then its data, as callers do.
void BM_EnumerateKeyValues(benchmark::State& state) {
  setenv("KIVO_REGISTRY", FileWithValues(static_cast<int>(state.range(0))).c_str(), 1);
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = platform::kNoKey;
  registry.OpenKey(HKEY_LOCAL_MACHINE, kManyKey, 0, &key);
  for (auto _ : state) {
    registry.ReadTogether([&] {
      for (uint32_t index = 0;; ++index) {
        char16_t name[64];
        uint8_t data[128];
        uint32_t nameLength = 64, type = 0, size = 0;
        if (registry.EnumValue(key, index, name, &nameLength, &type, nullptr, &size) !=
            kRegSuccess) {
          break;
        }
        nameLength = 64;
        size = sizeof data;
        registry.EnumValue(key, index, name, &nameLength, &type, data, &size);
        benchmark::DoNotOptimize(data);
      }
      return kRegSuccess;
    });
  }
  registry.CloseKey(key);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EnumerateKeyValues)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// The floor: one statement stepping through the key's values in order.
void BM_RawSqliteScanValues(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(FileWithValues(static_cast<int>(state.range(0))).c_str(), &db,
                  SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db,
                     "SELECT name, type, data FROM registry_values WHERE key = (SELECT max(id) "
                     "FROM registry_keys) ORDER BY id",
                     -1, &statement, nullptr);
  for (auto _ : state) {
    int64_t bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) bytes += sqlite3_column_bytes(statement, 2);
    sqlite3_reset(statement);
    benchmark::DoNotOptimize(bytes);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RawSqliteScanValues)->RangeMultiplier(10)->Range(1000, 100000)->Complexity();

// A rescan's first step: every class key under Classes deleted, in one
// transaction, from keys of three values each as registrations leave them.
void BM_DeleteStaleClassKeys(benchmark::State& state) {
  test::TempDirectory folder;
  setenv("KIVO_REGISTRY", (folder / "classes.db").string().c_str(), 1);
  Registry& registry = Seam<Registry>::Get();
  for (auto _ : state) {
    state.PauseTiming();
    registry.Atomically([&] {
      RegistryKey classes = CreateKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey});
      for (int64_t i = 0; i < state.range(0); ++i) {
        std::string name = "{C" + std::to_string(1000000 + i) + "-1234-5678-0102-030405060708}";
        std::u16string wide(name.begin(), name.end());
        RegistryKey key = platform::kNoKey;
        registry.CreateKey(classes, wide.c_str(), 0, &key);
        for (const char16_t* value : {kDefaultValue, kVersionValue, kNameValue}) {
          registry.SetValue(key, value, platform::REG_SZ, u"x", 4);
        }
        registry.CloseKey(key);
      }
      registry.CloseKey(classes);
      return kRegSuccess;
    });
    state.ResumeTiming();
    registry.Atomically([&] {
      DeleteSubkeys(OpenKeyPath(HKEY_LOCAL_MACHINE, {kClassesKey}, kDeleteAccess));
      return kRegSuccess;
    });
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DeleteStaleClassKeys)
    ->Arg(2000)
    ->Arg(20000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace
}  // namespace kivo::bench
