// Shared set-up of the registry benchmarks: a host and registry files of 1,000 classes.
#pragma once

#include <sqlite3.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/DynamicLibrary.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"

namespace kivo::bench {

inline constexpr int kClasses = 1000;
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
  host->registration.Begin(1, platform::Seam<platform::DynamicLibrary>::Get().HandleOf(
                                  reinterpret_cast<const void*>(&sqlite3_open)));
  host->RegisterModule(0, &kModule, 1, u"Module");
  for (int i = 0; i < count; ++i) {
    GUID clsid = ClassId(i);
    host->RegisterClass(0, &clsid, 1, u"A registered class");
  }
}

// Two registry files with the same 1,000 classes, made once.
struct ClassRegistries {
  test::TempDirectory folder;
  std::string first = (folder / "first.db").string();
  std::string second = (folder / "second.db").string();

  ClassRegistries() {
    for (const std::string& file : {first, second}) {
      setenv("KIVO_REGISTRY", file.c_str(), 1);
      RegisterClasses(kClasses);
      platform::Seam<platform::Registry>::Get().FlushKey(platform::HKEY_LOCAL_MACHINE);
    }
  }
};

inline ClassRegistries& Registries() {
  static ClassRegistries registries;
  return registries;
}

}  // namespace kivo::bench
