// A host on a registry of the test's own, with a registration pass set up by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostAccess.h"
#include "Platform/DynamicLibrary.h"
#include "SystemPath.h"
#include "TestEnvironment.h"
#include "exports/HostAcquisition.h"
#include "kivo/HResult.h"
#include "registry/GuidText.h"
#include "registry/RegistryLayout.h"
#include "registry/RegistryValues.h"

namespace kivo::test {

inline constexpr GUID kModuleA = {
    0x1C2B8A33, 0x56F4, 0x49A3, {0x81, 0xD3, 0x48, 0xEE, 0xB5, 0x74, 0x2A, 0xEE}};
inline constexpr GUID kModuleB = {0xB0000000, 0x0001, 0x0002, {1, 2, 3, 4, 5, 6, 7, 8}};
inline constexpr GUID kClass = {0xC1A55000, 0xAAAA, 0xBBBB, {9, 8, 7, 6, 5, 4, 3, 2}};

// What an entry under "Software\Zentrova\Classes" or "...\Modules" holds.
struct Entry {
  bool exists = false;
  std::u16string defaultValue;
  uint32_t version = 0;
  std::u16string name;
  bool operator==(const Entry&) const = default;
};

// Probes the three values one by one, so an entry exists as soon as one of them can be read. A
// text that cannot be read stays empty here, which lets a test tell a partly written entry from a
// missing one: a class whose name was not stored reads as {true, module, 3, u""}.
inline Entry ReadEntry(const char16_t* collection, const GUID& id) {
  GuidText text = GuidToText(id);
  Entry entry;
  RegistryText value;
  using platform::HKEY_LOCAL_MACHINE;
  if (SUCCEEDED(
          ReadStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kDefaultValue}, &value))) {
    entry.exists = true;
    entry.defaultValue = value.view();
  }
  if (SUCCEEDED(ReadDwordValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kVersionValue},
                               &entry.version))) {
    entry.exists = true;
  }
  if (SUCCEEDED(
          ReadStringValue(HKEY_LOCAL_MACHINE, {collection, text.c_str(), kNameValue}, &value))) {
    entry.exists = true;
    entry.name = value.view();
  }
  return entry;
}

inline std::u16string Text(const GUID& id) { return std::u16string(GuidToText(id).view()); }

class RegistrationFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(AcquireHost(&host), S_OK);
    library = platform::Seam<platform::DynamicLibrary>::Get().Load(kLibraryPath);
    ASSERT_NE(library, nullptr);
  }
  // GoogleTest runs this even when an ASSERT in SetUp failed, so either pointer may still be null.
  // The library is freed before the host is released.
  void TearDown() override {
    if (library != nullptr) platform::Seam<platform::DynamicLibrary>::Get().Free(library);
    if (host != nullptr) host->Release();
  }
  // What RegisterLibrary sets at the start of a pass.
  void BeginPass(int8_t mode, void* passLibrary) {
    // Puts the host's registration context in the given mode without going through
    // RegisterLibrary. The tests pass 1 to register and 0 to unregister, and a null library for
    // one that has no name to record.
    HostAccess::Registration(*host).Begin(mode, passLibrary);
  }

  static constexpr const char16_t* kLibraryPath = KIVO_TEST_LIBRARY;
  // What the registry records for kLibraryPath: the loader's name of it.
  const std::u16string libraryName = LoaderName(kLibraryPath).u16string();
  // Constructed before SetUp and destroyed after TearDown, so the host is acquired and released
  // while the test's own registry is in place.
  TempRegistry registry;
  CHost* host = nullptr;
  void* library = nullptr;
};

}  // namespace kivo::test
