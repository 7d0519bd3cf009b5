// Format against C's snprintf on the ground both grammars share.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "TestEnvironment.h"
#include "kivo/Kivo.h"
#include "kivo/Ref.h"
#include "kivo/StringConvert.h"

namespace kivo {
namespace {

// d, u, o, x, X, c and s with '-', '0' and a width mean the same in both,
// except '0' with a negative d (Format pads before the '-') and '0' with c
// or s (undefined in C).
struct RandomFormat {
  std::u16string format;
  std::vector<uintptr_t> args;
  std::string expected;
};

class FormatOracle {
 public:
  explicit FormatOracle(uint32_t seed) : random_(seed) {}

  RandomFormat Next() {
    RandomFormat result;
    texts_.clear();
    // Up to 25 pieces: formats that Format keeps from its sizing pass and
    // longer ones that it walks again.
    const int pieces = Pick(1, 12);
    for (int i = 0; i < pieces; ++i) {
      AddLiteral(result);
      AddField(result);
    }
    AddLiteral(result);
    return result;
  }

 private:
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  void AddLiteral(RandomFormat& result) {
    static const char kAlphabet[] = "abc XYZ-0123:.,\xE9";
    for (int n = Pick(0, 4); n > 0; --n) {
      const char c = kAlphabet[Pick(0, sizeof kAlphabet - 2)];
      result.format += static_cast<char16_t>(static_cast<unsigned char>(c));
      result.expected += c;
    }
  }

  void AddField(RandomFormat& result) {
    static const char kConversions[] = "duoxXcs";
    const char conversion = kConversions[Pick(0, 6)];
    uint32_t value = static_cast<uint32_t>(random_()) >> Pick(0, 31);
    if (conversion == 'c') value = static_cast<uint32_t>(Pick(1, 255));
    const bool negative = conversion == 'd' && static_cast<int32_t>(value) < 0;

    std::string spec = "%";
    const bool left = Pick(0, 2) == 0;
    const bool zero = Pick(0, 2) == 0 && !negative && conversion != 'c' && conversion != 's';
    if (left && zero && Pick(0, 1) == 0)
      spec += "0-";
    else {
      if (left) spec += '-';
      if (zero) spec += '0';
    }
    if (Pick(0, 3) != 0) spec += std::to_string(Pick(1, 40));
    spec += conversion;

    char field[128];
    if (conversion == 's') {
      std::string& text = texts_.emplace_back();
      for (int n = Pick(0, 12); n > 0; --n) text += static_cast<char>(Pick(1, 255));
      std::snprintf(field, sizeof field, spec.c_str(), text.c_str());
      result.args.push_back(reinterpret_cast<uintptr_t>(text.c_str()));
    } else if (conversion == 'd') {
      std::snprintf(field, sizeof field, spec.c_str(), static_cast<int32_t>(value));
      // Garbage in the high half is not read.
      result.args.push_back(value | (uintptr_t{0xDEAD} << 32));
    } else if (conversion == 'c') {
      std::snprintf(field, sizeof field, spec.c_str(), static_cast<int>(value));
      result.args.push_back(value);
    } else {
      std::snprintf(field, sizeof field, spec.c_str(), value);
      result.args.push_back(value | (uintptr_t{0xBEEF} << 32));
    }
    for (char c : spec) result.format += static_cast<char16_t>(c);
    result.expected += field;
  }

  std::mt19937 random_;
  std::deque<std::string> texts_;  // s arguments: they must not move
};

std::u16string Latin1(const std::string& text) {
  std::u16string wide;
  for (char c : text) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

TEST(FormatOracle, MatchesSnprintfForRandomFieldsInBothStorageClasses) {
  test::TempRegistry registry;
  Ref<IHost> host;
  ASSERT_EQ(GetHost(host.Put()), S_OK);
  Ref<IString> narrow, wide;
  ASSERT_EQ(host->CreateNarrowString("", narrow.Put()), S_OK);
  ASSERT_EQ(host->CreateWideString(u"\u263A", wide.Put()), S_OK);

  FormatOracle oracle(2024);
  for (int i = 0; i < 5000; ++i) {
    const RandomFormat f = oracle.Next();
    SCOPED_TRACE(testing::Message() << "format \"" << ToUtf8(f.format) << "\"");
    const std::u16string expected = Latin1(f.expected);
    ASSERT_EQ(narrow->Format(f.format.c_str(), f.args.data()), S_OK);
    ASSERT_EQ(ToU16String(narrow.Get()), expected);
    ASSERT_EQ(wide->Format(f.format.c_str(), f.args.data()), S_OK);
    ASSERT_EQ(ToU16String(wide.Get()), expected);
  }
}

}  // namespace
}  // namespace kivo
