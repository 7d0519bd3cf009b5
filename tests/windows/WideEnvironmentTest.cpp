// The environment in the system's wide text: a variable naming a file or a
// registry outside the ANSI code page reads and writes whole, in UTF-8.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Platform/Environment.h"
#include "Platform/MessageBox.h"
#include "Platform/Registry.h"
#include "TestEnvironment.h"

namespace kivo::test {
namespace {

using platform::kRegNotFound;
using platform::kRegSuccess;
using platform::Registry;
using platform::RegistryKey;

// Latin, Greek and Japanese letters: no single ANSI code page has them all.
const std::u8string kName = u8"é κ 日本";

std::string Narrow(const std::u8string& text) { return {text.begin(), text.end()}; }

// Sets a variable to wide text until the scope ends; `_wputenv_s` with an
// empty value unsets it.
class WideVariable {
 public:
  WideVariable(std::wstring name, const std::wstring& value) : name_(std::move(name)) {
    if (const wchar_t* old = _wgetenv(name_.c_str())) previous_ = old;
    _wputenv_s(name_.c_str(), value.c_str());
  }
  ~WideVariable() { _wputenv_s(name_.c_str(), previous_.c_str()); }
  WideVariable(const WideVariable&) = delete;
  WideVariable& operator=(const WideVariable&) = delete;

 private:
  std::wstring name_;
  std::wstring previous_;
};

TEST(WideEnvironment, AValueOutsideTheCodePageReadsAndWritesAsUtf8) {
  const std::wstring wide = std::filesystem::path(kName).wstring();
  {
    const WideVariable variable(L"KIVO_TEST_WIDE", wide);
    const char* read = platform::FindEnvironmentVariable("KIVO_TEST_WIDE");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(std::string(read), Narrow(kName));
  }
  ASSERT_TRUE(platform::SetEnvironmentVariable("KIVO_TEST_WIDE", Narrow(kName)));
  const wchar_t* written = _wgetenv(L"KIVO_TEST_WIDE");
  ASSERT_NE(written, nullptr);
  EXPECT_EQ(std::wstring(written), wide);
  ASSERT_TRUE(platform::SetEnvironmentVariable("KIVO_TEST_WIDE", ""));
  EXPECT_EQ(platform::FindEnvironmentVariable("KIVO_TEST_WIDE"), nullptr);
}

// The value read is a converted copy: it must outlive a change made on
// another thread, and a lookup made before every operation must not make a
// new one each time.
TEST(WideEnvironment, AValueReadStaysWhenTheVariableChanges) {
  const WideVariable variable(L"KIVO_TEST_WIDE", L"first \u65e5\u672c");
  const char* first = platform::FindEnvironmentVariable("KIVO_TEST_WIDE");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::FindEnvironmentVariable("KIVO_TEST_WIDE"), first);
  ASSERT_TRUE(platform::SetEnvironmentVariable("KIVO_TEST_WIDE", "second"));
  EXPECT_STREQ(platform::FindEnvironmentVariable("KIVO_TEST_WIDE"), "second");
  EXPECT_EQ(std::string(first), Narrow(u8"first 日本"));
}

// Readers on threads of their own while another thread changes the value:
// each reads one whole value that was set, and what it read stays so.
TEST(WideEnvironment, ReadersOnOtherThreadsSeeWholeValuesWhileItChanges) {
  const WideVariable variable(L"KIVO_TEST_WIDE", L"");
  auto valueOf = [](int i) { return Narrow(u8"value 日本 ") + std::to_string(i); };
  ASSERT_TRUE(platform::SetEnvironmentVariable("KIVO_TEST_WIDE", valueOf(0)));
  constexpr int kValues = 200;
  std::atomic<bool> done{false};
  // Each read: where it points, and what it held then.
  using Read = std::pair<const char*, std::string>;
  std::vector<std::vector<Read>> seen(4);
  std::vector<std::thread> readers;
  for (auto& mine : seen) {
    readers.emplace_back([&done, &mine] {
      while (!done) {
        if (const char* value = platform::FindEnvironmentVariable("KIVO_TEST_WIDE")) {
          mine.emplace_back(value, value);
        }
      }
    });
  }
  for (int i = 1; i < kValues; ++i) {
    ASSERT_TRUE(platform::SetEnvironmentVariable("KIVO_TEST_WIDE", valueOf(i)));
  }
  done = true;
  for (std::thread& reader : readers) reader.join();
  std::set<std::string> values;
  for (int i = 0; i < kValues; ++i) values.insert(valueOf(i));
  for (const auto& mine : seen) {
    EXPECT_FALSE(mine.empty());
    for (const auto& [pointer, text] : mine) {
      ASSERT_EQ(values.count(text), 1u) << text;
      ASSERT_EQ(std::string(pointer), text);
    }
  }
}

TEST(WideEnvironment, AnAlertLogNamedOutsideTheCodePageGetsTheAlert) {
  TempDirectory folder;
  const std::filesystem::path log = folder.path() / kName;
  const WideVariable variable(L"KIVO_ALERT_LOG", log.wstring());
  platform::WriteAlertLine(u"the text", u"the caption");
  std::ifstream written(log, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "the caption: the text\n");
}

TEST(WideEnvironment, RegistriesNamedApartOutsideTheCodePageStayApart) {
  Registry& registry = platform::Seam<Registry>::Get();
  const std::u16string key = u"Software\\KivoWideEnvironment";
  RegistryKey opened = platform::kNoKey;
  {
    const WideVariable first(L"KIVO_REGISTRY", L"registry \u65e5\u672c");
    ASSERT_EQ(registry.CreateKey(platform::HKEY_CURRENT_USER, key.c_str(), 0, &opened),
              kRegSuccess);
    registry.CloseKey(opened);
    {
      // The same number of characters, each of them outside the code page.
      const WideVariable second(L"KIVO_REGISTRY", L"registry \u4e2d\u56fd");
      EXPECT_EQ(registry.OpenKey(platform::HKEY_CURRENT_USER, key.c_str(), 0, &opened),
                kRegNotFound);
    }
    EXPECT_EQ(registry.DeleteKey(platform::HKEY_CURRENT_USER, key.c_str()), kRegSuccess);
  }
}

}  // namespace
}  // namespace kivo::test
