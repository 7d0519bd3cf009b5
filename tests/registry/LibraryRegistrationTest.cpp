// DllRegisterServer of the real libKivo.so: the loader's path of the library itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "Platform/Registry.h"
#include "Platform/TextConversion.h"
#include "TestEnvironment.h"
#include "kivo/Exports.h"
#include "kivo/HResult.h"

namespace kivo::test {
namespace {

using namespace kivo::platform;

// The "Kivo" value, read through this executable's own copy of the platform.
std::optional<std::u16string> LibraryValue() {
  Registry& registry = Seam<Registry>::Get();
  RegistryKey key = kNoKey;
  if (registry.OpenKey(HKEY_LOCAL_MACHINE, u"Software\\Zentrova", 0, &key) != kRegSuccess) {
    return std::nullopt;
  }
  char16_t text[260] = {};
  uint32_t size = sizeof text;
  RegistryStatus status = registry.QueryValue(key, u"Kivo", nullptr, text, &size);
  registry.CloseKey(key);
  if (status != kRegSuccess) return std::nullopt;
  return std::u16string(text);
}

TEST(LibraryRegistrationTest, RecordsWhereLibKivoLies) {
  TempRegistry registry;
  ASSERT_EQ(DllRegisterServer(), S_OK);
  std::optional<std::u16string> path = LibraryValue();
  ASSERT_TRUE(path.has_value());
  EXPECT_TRUE(std::filesystem::equivalent(Utf16ToUtf8(*path), KIVO_LIBRARY_PATH))
      << Utf16ToUtf8(*path);
  EXPECT_EQ(DllUnregisterServer(), S_OK);
  EXPECT_FALSE(LibraryValue().has_value());
}

}  // namespace
}  // namespace kivo::test
