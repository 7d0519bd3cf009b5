// Registering classes and importing them from .reg text, against raw SQLite writes of the same
// rows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "RegistryBenchmarks.h"
#include "Tooling/RegFile.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo::bench {
namespace {

// A new registry file for each round, named in the environment; made
// while the timer is paused.
class FreshRegistries {
 public:
  // Paths run r0.db, r1.db and so on in the temporary folder. setenv overwrites the old value, so
  // whatever reads KIVO_REGISTRY after this call gets the new path. No file is created here.
  std::string Next() {
    char name[32];
    std::snprintf(name, sizeof name, "r%d.db", run_++);
    std::string file = (folder_ / name).string();
    setenv("KIVO_REGISTRY", file.c_str(), 1);
    return file;
  }

 private:
  test::TempDirectory folder_;
  int run_ = 0;
};

void PerClass(benchmark::State& state) {
  // One item is one class, so the rate can be compared between arguments: 5 rounds of 1000 classes
  // are 5000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Counts(benchmark::internal::Benchmark* benchmark) {
  benchmark->Arg(1000)->Arg(100'000)->Unit(benchmark::kMillisecond);
}

void BM_RegisterClasses(benchmark::State& state) {
  FreshRegistries registries;
  for (auto _ : state) {
    state.PauseTiming();
    registries.Next();
    state.ResumeTiming();
    RegisterClasses(static_cast<int>(state.range(0)));
  }
  PerClass(state);
}
BENCHMARK(BM_RegisterClasses)->Apply(Counts);

std::string GuidToUtf8(const GUID& id) {
  // One named text, so that both iterators come from the same object. Copying each 16-bit unit
  // into one char works because a GUID's text is plain ASCII.
  const GuidText text = GuidToText(id);
  return {text.view().begin(), text.view().end()};
}

// The same classes as a .reg file, through `kivo reg import`'s routine.
std::string RegText(int count) {
  const std::string module = GuidToUtf8(kModule);
  std::string text(platform::kRegFileHeader);
  text += "\n";
  for (int i = 0; i < count; ++i) {
    // One section per class: its key, the default value with the module's GUID, a dword and a
    // string, matching the three values of the raw inserts below.
    text += "\n[HKEY_LOCAL_MACHINE\\Software\\Zentrova\\Classes\\" + GuidToUtf8(ClassId(i)) +
            "]\n@=\"" + module +
            "\"\n\"version\"=dword:00000001\n\"name\"=\"A registered class\"\n";
  }
  return text;
}

void BM_RegImport(benchmark::State& state) {
  FreshRegistries registries;
  // Built once outside the loop, so making the text is not timed and each round imports the same
  // text.
  const std::string text = RegText(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    registries.Next();
    state.ResumeTiming();
    platform::RegFileError error;
    if (!platform::ImportRegFile(text, &error)) state.SkipWithError(error.message.c_str());
  }
  PerClass(state);
}
BENCHMARK(BM_RegImport)->Apply(Counts);

// The floor: the rows a class adds to the registry's own schema (its key
// and three values), inserted straight, all in one transaction.
void BM_RawSqliteClassInsertsInOneTransaction(benchmark::State& state) {
  FreshRegistries registries;
  // Copied out of the temporary text, which ends with this statement. The binds below use
  // SQLITE_STATIC, so the characters must stay in place while the statements run.
  const std::u16string module = GuidToText(kModule).c_str();
  const std::u16string name = u"A registered class";
  // Folded splits each unit into its high and low byte but leaves the case alone, so the capitals
  // are written out here: V gives the bytes 00 56, and VERSION takes 14 bytes.
  const std::string folded[] = {"", Folded(u"VERSION"), Folded(u"NAME")};
  const std::u16string names[] = {u"", u"version", u"name"};
  const uint32_t version = 1;
  for (auto _ : state) {
    state.PauseTiming();
    // The schema and the Classes key, made by the registry itself.
    const std::string file = registries.Next();
    (void)WriteStringValue(platform::HKEY_LOCAL_MACHINE, {kClassesKey, u"made"}, u"");
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_busy_timeout(db, 10000);
    // The lookup gives 0 when no row matches, so the registry has to write the key before this.
    // The id becomes the parent of each class row.
    const int64_t classes = ClassesKeyId(db);
    sqlite3_stmt* key = nullptr;
    sqlite3_stmt* value = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO registry_keys(parent, name, folded) VALUES (?1, ?2, ?3)",
                       -1, &key, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO registry_values(key, name, folded, type, data) "
                       "VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &value, nullptr);
    state.ResumeTiming();
    // Takes the write lock at once instead of at the first insert. At 1000 classes the single
    // commit covers 4000 rows, a key and three values each.
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int i = 0; i < state.range(0); ++i) {
      const GuidText text = GuidToText(ClassId(i));
      const std::string foldedText = FoldedText(ClassId(i));
      sqlite3_bind_int64(key, 1, classes);
      sqlite3_bind_blob(key, 2, text.c_str(), static_cast<int>(text.view().size() * 2),
                        SQLITE_STATIC);
      sqlite3_bind_blob(key, 3, foldedText.data(), static_cast<int>(foldedText.size()),
                        SQLITE_STATIC);
      sqlite3_step(key);
      sqlite3_reset(key);
      // Read before the value inserts below, which can change the last row id; the three values
      // need the id of their key.
      const int64_t id = sqlite3_last_insert_rowid(db);
      for (int v = 0; v < 3; ++v) {
        sqlite3_bind_int64(value, 1, id);
        sqlite3_bind_blob(value, 2, names[v].data(), static_cast<int>(names[v].size() * 2),
                          SQLITE_STATIC);
        sqlite3_bind_blob(value, 3, folded[v].data(), static_cast<int>(folded[v].size()),
                          SQLITE_STATIC);
        // Index 1 is the version, stored as type 4 with four bytes of data; the other two are text
        // of type 1.
        sqlite3_bind_int(value, 4, v == 1 ? 4 : 1);
        if (v == 0) {
          sqlite3_bind_blob(value, 5, module.c_str(), static_cast<int>(module.size() * 2 + 2),
                            SQLITE_STATIC);
        } else if (v == 1) {
          sqlite3_bind_blob(value, 5, &version, 4, SQLITE_STATIC);
        } else {
          // Text data counts its terminator, unlike the names above: 18 characters take 18 * 2 + 2
          // = 38 bytes.
          sqlite3_bind_blob(value, 5, name.c_str(), static_cast<int>(name.size() * 2 + 2),
                            SQLITE_STATIC);
        }
        sqlite3_step(value);
        sqlite3_reset(value);
      }
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    // Both statements go first, since sqlite3_close refuses to close a connection that still has
    // prepared statements.
    sqlite3_finalize(key);
    sqlite3_finalize(value);
    sqlite3_close(db);
    // The timer has to be running when the round ends, because the next pause and the end of the
    // loop both stop a running timer.
    state.ResumeTiming();
  }
  PerClass(state);
}
BENCHMARK(BM_RawSqliteClassInsertsInOneTransaction)->Apply(Counts);

// A floor that commits as the registrations do: each class's three values
// as three separate transactions, into one plain table.
void BM_RawSqliteClassWritesEachCommitted(benchmark::State& state) {
  FreshRegistries registries;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string file = registries.Next();
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;"
                 "CREATE TABLE entries(key BLOB, name TEXT, data BLOB, PRIMARY KEY(key, name))",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO entries VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    state.ResumeTiming();
    for (int i = 0; i < state.range(0); ++i) {
      GuidText text = GuidToText(ClassId(i));
      for (const char* name : {"", "version", "name"}) {
        sqlite3_bind_blob(insert, 1, text.text, sizeof text.text, SQLITE_STATIC);
        sqlite3_bind_text(insert, 2, name, -1, SQLITE_STATIC);
        sqlite3_bind_blob(insert, 3, text.text, sizeof text.text, SQLITE_STATIC);
        // There is no BEGIN, so each step commits on its own: 1000 classes make 3000 commits. The
        // reset lets the statement take new bindings.
        sqlite3_step(insert);
        sqlite3_reset(insert);
      }
    }
    state.PauseTiming();
    sqlite3_finalize(insert);
    sqlite3_close(db);
    state.ResumeTiming();
  }
  PerClass(state);
}
BENCHMARK(BM_RawSqliteClassWritesEachCommitted)->Apply(Counts);

}  // namespace
}  // namespace kivo::bench
