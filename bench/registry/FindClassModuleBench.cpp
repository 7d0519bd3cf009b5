// FindClassModule among 100 to 100,000 classes, warm and cold, against a raw SQLite point query.
#include <benchmark/benchmark.h>

#include "RegistryBenchmarks.h"
#include "registry/GuidText.h"

namespace kivo::bench {
namespace {

// The connection and its statements stay open between lookups.
void BM_FindClassModuleWarm(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  // The lookups below take their registry file from this variable. It is set once, so every round
  // stays on the same file.
  setenv("KIVO_REGISTRY", Registries(classes).first.c_str(), 1);
  int i = 0;
  for (auto _ : state) {
    // Walks through the classes in turn and starts over: with 100 classes, round 100 asks for
    // class 0 again.
    GUID clsid = ClassId(i++ % classes), module{};
    HRESULT result = Host()->FindClassModule(&clsid, &module);
    if (result != S_OK) state.SkipWithError("not found");
    benchmark::DoNotOptimize(module);
  }
}
BENCHMARK(BM_FindClassModuleWarm)->Apply(ClassCounts);

// As a process's first lookup: alternating files makes every lookup open
// its file, check the schema and prepare its statements.
void BM_FindClassModuleCold(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  ClassRegistries& registries = Registries(classes);
  int i = 0;
  for (auto _ : state) {
    // File and class follow the same counter. With an even number of classes, even ones are always
    // sought in the first file and odd ones in the second. The setenv call is part of the measured
    // time.
    setenv("KIVO_REGISTRY", (i % 2 == 0 ? registries.first : registries.second).c_str(), 1);
    GUID clsid = ClassId(i++ % classes), module{};
    HRESULT result = Host()->FindClassModule(&clsid, &module);
    if (result != S_OK) state.SkipWithError("not found");
    benchmark::DoNotOptimize(module);
  }
}
BENCHMARK(BM_FindClassModuleCold)->Apply(ClassCounts);

// The floor: one prepared statement straight to the class key's default
// value, the Classes key's id known beforehand.
constexpr const char* kPointQuery =
    "SELECT v.data FROM registry_keys k JOIN registry_values v ON v.key = k.id "
    "WHERE k.parent = ?1 AND k.folded = ?2 AND v.folded = X''";

bool PointQuery(sqlite3_stmt* statement, int64_t classes, const std::string& folded) {
  sqlite3_bind_int64(statement, 1, classes);
  // SQLITE_STATIC means that SQLite keeps the pointer without copying, so folded must stay
  // unchanged until the step below is done. A temporary passed by the caller lives long enough, as
  // it lasts until the call returns.
  sqlite3_bind_blob(statement, 2, folded.data(), static_cast<int>(folded.size()), SQLITE_STATIC);
  // A row alone is not enough: its data must also be exactly 78 bytes long, or the lookup counts
  // as not found.
  bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_bytes(statement, 0) == 78;
  // Without the reset the next round could not bind new values to the same statement.
  sqlite3_reset(statement);
  return found;
}

void BM_RawSqlitePointQueryWarm(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  sqlite3* db = nullptr;
  sqlite3_open_v2(Registries(classes).first.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  const int64_t classesKey = ClassesKeyId(db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kPointQuery, -1, &statement, nullptr);
  std::vector<std::string> folded;
  // All lookup texts are made in advance, so that the loop times the query and not the building of
  // its key.
  for (int i = 0; i < classes; ++i) folded.push_back(FoldedText(ClassId(i)));
  int i = 0;
  for (auto _ : state) {
    if (!PointQuery(statement, classesKey, folded[i++ % classes])) {
      state.SkipWithError("not found");
    }
  }
  // Statements go before their connection: sqlite3_close refuses to close while one is still open.
  sqlite3_finalize(statement);
  sqlite3_close(db);
}
BENCHMARK(BM_RawSqlitePointQueryWarm)->Apply(ClassCounts);

void BM_RawSqlitePointQueryCold(benchmark::State& state) {
  const int classes = static_cast<int>(state.range(0));
  ClassRegistries& registries = Registries(classes);
  int64_t classesKey = 0;
  {
    sqlite3* db = nullptr;
    sqlite3_open_v2(registries.first.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The id is read from the first file but used for both, so the two files must give the Classes
    // key the same id.
    classesKey = ClassesKeyId(db);
    sqlite3_close(db);
  }
  int i = 0;
  for (auto _ : state) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((i % 2 == 0 ? registries.first : registries.second).c_str(), &db,
                    SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    // A new connection has no schema loaded yet, so preparing makes SQLite read it from the file
    // each round, as intended for the cold case.
    sqlite3_prepare_v2(db, kPointQuery, -1, &statement, nullptr);
    // Here the key text is built inside the loop, unlike in the warm version, so its cost is
    // included.
    if (!PointQuery(statement, classesKey, FoldedText(ClassId(i++ % classes)))) {
      state.SkipWithError("not found");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
}
BENCHMARK(BM_RawSqlitePointQueryCold)->Apply(ClassCounts);

}  // namespace
}  // namespace kivo::bench
