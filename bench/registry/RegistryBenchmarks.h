// Shared set-up of the registry benchmarks: a host and registry files of 100 to 100,000 classes.
#pragma once

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "HostAccess.h"
#include "Platform/DynamicLibrary.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"
#include "registry/GuidText.h"

namespace kivo::bench {

inline constexpr GUID kModule = {
    0x1C2B8A33, 0x56F4, 0x49A3, {0x81, 0xD3, 0x48, 0xEE, 0xB5, 0x74, 0x2A, 0xEE}};

inline GUID ClassId(int i) {
  GUID id = {0xC0000000u + static_cast<uint32_t>(i), 0x1234, 0x5678, {1, 2, 3, 4, 5, 6, 7, 8}};
  return id;
}

// The host, kept for the whole run.
inline CHost* Host() {
  static CHost* host = [] {
    CHost* acquired = nullptr;
    return SUCCEEDED(AcquireHost(&acquired)) ? acquired : nullptr;
  }();
  return host;
}

// Registers the module (its file: the SQLite library) and `count` classes
// into the registry $KIVO_REGISTRY names now.
inline void RegisterClasses(int count) {
  CHost* host = Host();
  HostAccess::Registration(*host).Begin(1, platform::Seam<platform::DynamicLibrary>::Get().HandleOf(
                                               reinterpret_cast<const void*>(&sqlite3_open)));
  host->RegisterModule(0, &kModule, 1, u"Module");
  for (int i = 0; i < count; ++i) {
    GUID clsid = ClassId(i);
    host->RegisterClass(0, &clsid, 1, u"A registered class");
  }
}

// Two registry files with the same `count` classes.
struct ClassRegistries {
  test::TempDirectory folder;
  std::string first = (folder / "first.db").string();
  std::string second = (folder / "second.db").string();

  explicit ClassRegistries(int count) {
    for (const std::string& file : {first, second}) {
      setenv("KIVO_REGISTRY", file.c_str(), 1);
      RegisterClasses(count);
      platform::Seam<platform::Registry>::Get().FlushKey(platform::HKEY_LOCAL_MACHINE);
    }
  }
};

// The registries of `count` classes, made on first use.
inline ClassRegistries& Registries(int count) {
  static std::map<int, std::unique_ptr<ClassRegistries>> made;
  std::unique_ptr<ClassRegistries>& registries = made[count];
  if (registries == nullptr) registries = std::make_unique<ClassRegistries>(count);
  return *registries;
}

// A name as the registry stores it for lookup: capitals, big-endian.
inline std::string Folded(std::u16string_view name) {
  std::string folded;
  for (char16_t c : name) {
    folded += static_cast<char>(c >> 8);
    folded += static_cast<char>(c & 0xFF);
  }
  return folded;
}

inline std::string FoldedText(const GUID& clsid) { return Folded(GuidToText(clsid).view()); }

// The id of the Classes key.
inline int64_t ClassesKeyId(sqlite3* db) {
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, "SELECT id FROM registry_keys WHERE folded = ?1", -1, &statement, nullptr);
  std::string classes = Folded(u"CLASSES");
  sqlite3_bind_blob(statement, 1, classes.data(), static_cast<int>(classes.size()), SQLITE_STATIC);
  int64_t id = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  return id;
}

// The class counts of the scale series.
inline void ClassCounts(benchmark::internal::Benchmark* benchmark) {
  for (int64_t count : {100, 10'000, 100'000}) benchmark->Arg(count);
}

}  // namespace kivo::bench
