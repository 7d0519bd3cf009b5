// A registry the tool makes for one run (a dry run's copy, the demo's own):
// where the system keeps registries it is a key of its own, which must go
// when the run ends, as its file goes with its folder on other systems.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// How many registries kept apart have `folder` as their ROOTDIR.
int RegistriesScanning(const std::filesystem::path& folder) {
  HKEY registries = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Kivo\\Registries", 0, KEY_READ, &registries) !=
      ERROR_SUCCESS) {
    return 0;
  }
  int found = 0;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = std::size(name);
    if (RegEnumKeyExW(registries, index, name, &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS) {
      break;
    }
    const std::wstring key = std::wstring(name) + L"\\HKEY_LOCAL_MACHINE\\Software\\Zentrova";
    wchar_t rootDir[1024];
    DWORD size = sizeof rootDir;
    if (RegGetValueW(registries, key.c_str(), L"ROOTDIR", RRF_RT_REG_SZ, nullptr, rootDir, &size) ==
            ERROR_SUCCESS &&
        std::filesystem::path(rootDir) == folder) {
      ++found;
    }
  }
  RegCloseKey(registries);
  return found;
}

TEST(TemporaryRegistry, ADryRunLeavesNoCopyOfTheRegistryBehind) {
  TempRegistry registry;
  const std::filesystem::path modules = registry.folder() / "modules";
  ASSERT_TRUE(std::filesystem::create_directory(modules));
  std::filesystem::copy_file(std::filesystem::path(KIVO_EXAMPLE_MODULE_DIR) / "AdderModule.dll",
                             modules / "AdderModule.dll");
  const ProgramRun scanned = RunProgram(KIVO_TOOL, {"scan", "--root", Utf8(modules)});
  ASSERT_EQ(scanned.exitCode, 0) << scanned.err;
  ASSERT_EQ(RegistriesScanning(modules), 1);
  const ProgramRun dryRun = RunProgram(KIVO_TOOL, {"scan", "--dry-run"});
  EXPECT_EQ(dryRun.exitCode, 0) << dryRun.err;
  EXPECT_NE(dryRun.out.find("Adder module"), std::string::npos) << dryRun.out;
  EXPECT_EQ(RegistriesScanning(modules), 1);
}

TEST(TemporaryRegistry, TheDemosOwnRegistryGoesWhenItEnds) {
  TempDirectory folder;
  const std::filesystem::path modules = folder / "modules";
  ASSERT_TRUE(std::filesystem::create_directory(modules));
  std::filesystem::copy_file(std::filesystem::path(KIVO_EXAMPLE_MODULE_DIR) / "AdderModule.dll",
                             modules / "AdderModule.dll");
  // No registry named: the demo makes its own.
  const ProgramRun demo =
      RunProgram(KIVO_TOOL, {"demo", "--modules", Utf8(modules)},
                 {.environment = {{"KIVO_REGISTRY", std::nullopt},
                                  {"KIVO_ALERT_LOG", Utf8(folder / "alerts.log")}}});
  EXPECT_EQ(demo.exitCode, 0) << demo.err;
  EXPECT_NE(demo.out.find("Adder module"), std::string::npos) << demo.out;
  EXPECT_EQ(RegistriesScanning(modules), 0);
}

}  // namespace
}  // namespace kivo::test
