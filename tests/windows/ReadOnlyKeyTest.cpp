// A key of the system registry that may only be read (HKEY_LOCAL_MACHINE
// for a user who is no administrator): a caller that reads it reads, one
// that would write it is told it may not.
#include <gtest/gtest.h>

#include <process.h>

#include <string>

#include "Platform/Registry.h"
#include "ReadOnlyKeyProbe.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

using platform::kRegAccessDenied;
using platform::kRegSuccess;
using platform::Registry;
using platform::RegistryKey;
using platform::RegistryStatus;

// The access masks callers pass, as the system numbers them.
constexpr uint32_t kQueryValue = 0x0001;  // KEY_QUERY_VALUE
constexpr uint32_t kRead = 0x20019;       // KEY_READ
constexpr uint32_t kWrite = 0x20006;      // KEY_WRITE
constexpr uint32_t kAllAccess = 0xF003F;  // KEY_ALL_ACCESS

Registry& System() { return platform::Seam<Registry>::Get(); }

class ReadOnlyKey : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(MakeReadOnlyKey(path_, L"greeting", L"hello")); }
  void TearDown() override { RemoveReadOnlyKey(path_); }

  [[nodiscard]] std::u16string Path() const { return {path_.begin(), path_.end()}; }

 private:
  // The system's own roots, as an application that names no registry has.
  ScopedEnvironment systemRoots_{"KIVO_REGISTRY", std::nullopt};
  std::wstring path_ = L"Software\\Kivo\\ReadOnlyKeyTest\\" + std::to_wstring(_getpid());
};

TEST_F(ReadOnlyKey, AReaderOpensItAndReadsItsValues) {
  for (uint32_t access : {0u, kQueryValue, kRead}) {
    SCOPED_TRACE(access);
    for (bool create : {false, true}) {
      RegistryKey key = platform::kNoKey;
      const RegistryStatus opened =
          create ? System().CreateKey(platform::HKEY_CURRENT_USER, Path().c_str(), access, &key)
                 : System().OpenKey(platform::HKEY_CURRENT_USER, Path().c_str(), access, &key);
      ASSERT_EQ(opened, kRegSuccess) << (create ? "created" : "opened");
      char16_t text[16] = {};
      uint32_t size = sizeof text;
      uint32_t type = 0;
      EXPECT_EQ(System().QueryValue(key, u"greeting", &type, text, &size), kRegSuccess);
      EXPECT_EQ(std::u16string(text), u"hello");
      uint32_t values = 0;
      EXPECT_EQ(System().QueryInfoKey(key, nullptr, &values), kRegSuccess);
      EXPECT_EQ(values, 1u);
      // The system still keeps what is not granted.
      EXPECT_EQ(System().SetValue(key, u"other", platform::REG_SZ, u"x", 4), kRegAccessDenied);
      EXPECT_EQ(System().CloseKey(key), kRegSuccess);
    }
  }
}

TEST_F(ReadOnlyKey, AWriterIsRefusedTheKey) {
  for (uint32_t access : {kWrite, kAllAccess}) {
    SCOPED_TRACE(access);
    RegistryKey key = platform::kNoKey;
    EXPECT_EQ(System().OpenKey(platform::HKEY_CURRENT_USER, Path().c_str(), access, &key),
              kRegAccessDenied);
    EXPECT_EQ(key, platform::kNoKey);
  }
}

}  // namespace
}  // namespace kivo::test
