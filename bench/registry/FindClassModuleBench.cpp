// FindClassModule over 1,000 classes, warm and cold, against a raw SQLite point query.
#include <benchmark/benchmark.h>

#include "RegistryBenchmarks.h"
#include "registry/GuidText.h"

namespace kivo::bench {
namespace {

// The connection and its statements stay open between lookups.
void BM_FindClassModuleWarm(benchmark::State& state) {
  setenv("KIVO_REGISTRY", Registries().first.c_str(), 1);
  int i = 0;
  for (auto _ : state) {
    GUID clsid = ClassId(i++ % kClasses), module{};
    HRESULT result = Host()->FindClassModule(&clsid, &module);
    if (result != S_OK) state.SkipWithError("not found");
    benchmark::DoNotOptimize(module);
  }
}
BENCHMARK(BM_FindClassModuleWarm);

// As a process's first lookup: alternating files makes every lookup open
// its file, check the schema and prepare its statements.
void BM_FindClassModuleCold(benchmark::State& state) {
  ClassRegistries& registries = Registries();
  int i = 0;
  for (auto _ : state) {
    setenv("KIVO_REGISTRY", (i % 2 == 0 ? registries.first : registries.second).c_str(), 1);
    GUID clsid = ClassId(i++ % kClasses), module{};
    HRESULT result = Host()->FindClassModule(&clsid, &module);
    if (result != S_OK) state.SkipWithError("not found");
    benchmark::DoNotOptimize(module);
  }
}
BENCHMARK(BM_FindClassModuleCold);

// The floor: one prepared statement straight to the class key's default
// value, the Classes key's id known beforehand.
constexpr const char* kPointQuery =
    "SELECT v.data FROM registry_keys k JOIN registry_values v ON v.key = k.id "
    "WHERE k.parent = ?1 AND k.folded = ?2 AND v.folded = X''";

// A name as the registry stores it for lookup: capitals, big-endian.
std::string Folded(std::u16string_view name) {
  std::string folded;
  for (char16_t c : name) {
    folded += static_cast<char>(c >> 8);
    folded += static_cast<char>(c & 0xFF);
  }
  return folded;
}

std::string FoldedText(const GUID& clsid) { return Folded(GuidToText(clsid).view()); }

int64_t ClassesKeyId(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM registry_keys WHERE folded = ?1", -1, &statement, nullptr);
  std::string classes = Folded(u"CLASSES");
  sqlite3_bind_blob(statement, 1, classes.data(), static_cast<int>(classes.size()), SQLITE_STATIC);
  int64_t id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return id;
}

bool PointQuery(sqlite3_stmt* statement, int64_t classes, const std::string& folded) {
  sqlite3_bind_int64(statement, 1, classes);
  sqlite3_bind_blob(statement, 2, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
  bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_bytes(statement, 0) == 78;
  sqlite3_reset(statement);
  return found;
}

void BM_RawSqlitePointQueryWarm(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(Registries().first.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  int64_t classes = ClassesKeyId(db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kPointQuery, -1, &statement, nullptr);
  std::vector<std::string> folded;
  for (int i = 0; i < kClasses; ++i) folded.push_back(FoldedText(ClassId(i)));
  int i = 0;
  for (auto _ : state) {
    if (!PointQuery(statement, classes, folded[i++ % kClasses])) state.SkipWithError("not found");
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqlitePointQueryWarm);

void BM_RawSqlitePointQueryCold(benchmark::State& state) {
  ClassRegistries& registries = Registries();
  int64_t classes = 0;
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2(registries.first.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    classes = ClassesKeyId(db);
    sqlite3_close(db);
  }
  int i = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((i % 2 == 0 ? registries.first : registries.second).c_str(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, kPointQuery, -1, &statement, nullptr);
    if (!PointQuery(statement, classes, FoldedText(ClassId(i++ % kClasses)))) {
      state.SkipWithError("not found");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_RawSqlitePointQueryCold);

}  // namespace
}  // namespace kivo::bench
