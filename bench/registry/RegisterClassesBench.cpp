// Registering 1,000 classes into a new registry, against raw SQLite writes of the same rows.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "RegistryBenchmarks.h"
#include "registry/GuidText.h"

namespace kivo::bench {
namespace {

void BM_Register1000Classes(benchmark::State& state) {
  test::TempDirectory folder;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    char name[32];
    std::snprintf(name, sizeof name, "r%d.db", run++);
    std::string file = (folder / name).string();
    setenv("KIVO_REGISTRY", file.c_str(), 1);
    state.ResumeTiming();
    RegisterClasses(kClasses);
  }
  state.SetItemsProcessed(state.iterations() * kClasses);
}
BENCHMARK(BM_Register1000Classes)->Unit(benchmark::kMillisecond);

// The floor: each class's three values as three separate transactions (as
// the registrations do) into one plain table.
void BM_RawSqlite1000ClassWrites(benchmark::State& state) {
  test::TempDirectory folder;
  int run = 0;
  for (auto _ : state) {
    state.PauseTiming();
    sqlite3* db = nullptr;
    char name[32];
    std::snprintf(name, sizeof name, "raw%d.db", run++);
    std::string file = (folder / name).string();
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE entries(key BLOB, name TEXT, data BLOB, PRIMARY KEY(key, name))",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    state.ResumeTiming();
    for (int i = 0; i < kClasses; ++i) {
      GuidText text = GuidToText(ClassId(i));
      for (const char* name : {"", "version", "name"}) {
        sqlite3_bind_blob(insert, 1, text.text, sizeof text.text, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, name, -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, text.text, sizeof text.text, SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kClasses);
}
BENCHMARK(BM_RawSqlite1000ClassWrites)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kivo::bench
