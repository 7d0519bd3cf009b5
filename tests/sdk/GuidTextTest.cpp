// GuidText: parsing, formatting and literals agree with the registry's text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "kivo/GuidText.h"
#include "kivo/Guids.h"

namespace {

using namespace kivo::literals;

// The literal is checked while compiling.
static_assert("{C14103B2-47CD-4EBD-8D79-E0B3F95C528B}"_guid == IID_IHost);
static_assert("1c2b8a33-56f4-49a3-81d3-48eeb5742aee"_guid == IID_IModule);
static_assert(kivo::Guid("{D9DA22AB-0CB2-488B-A412-AF7B17B734DF}") == IID_IDate);

TEST(GuidText, FormatsTheRegistryFormInUpperCase) {
  EXPECT_EQ(kivo::GuidToString(IID_IString), "{7FB41F08-E6EF-41F8-A8D1-D989266589E7}");
  EXPECT_EQ(kivo::GuidToU16String(IID_IUnknown), u"{00000000-0000-0000-C000-000000000046}");
}

TEST(GuidText, ParsesWhatItFormatsForEveryByteValue) {
  GUID guid{};
  for (int value = 0; value < 256; ++value) {
    guid.Data1 = 0x01010101u * static_cast<uint32_t>(value);
    guid.Data2 = static_cast<uint16_t>(0x0101 * value);
    guid.Data3 = static_cast<uint16_t>(0xFFFF - 0x0101 * value);
    for (int i = 0; i < 8; ++i) guid.Data4[i] = static_cast<uint8_t>(value ^ (i * 37));
    EXPECT_EQ(kivo::ParseGuid(kivo::GuidToString(guid)), guid) << value;
    EXPECT_EQ(kivo::ParseGuid(kivo::GuidToU16String(guid)), guid) << value;
  }
}

TEST(GuidText, RefusesEverythingButTheTwoForms) {
  const char* const malformed[] = {
      "",
      "{C14103B2-47CD-4EBD-8D79-E0B3F95C528B",    // one brace
      "C14103B2-47CD-4EBD-8D79-E0B3F95C528B}",    // the other brace
      "(C14103B2-47CD-4EBD-8D79-E0B3F95C528B)",   // other brackets
      "C14103B2-47CD-4EBD-8D79-E0B3F95C528",      // a digit short
      "C14103B2-47CD-4EBD-8D79-E0B3F95C528BA",    // a digit over
      "C14103B247CD-4EBD-8D79-E0B3F95C528BAA",    // hyphen missing
      "C14103B2-47CD-4EBD-8D79-E0B3F95C528G",     // not hex
      "C14103B2-47CD-4EBD-8D79- 0B3F95C528B",     // a space
      "{C14103B2-47CD-4EBD-8D79-E0B3F95C528B}x",  // trailing text
  };
  for (const char* text : malformed) {
    EXPECT_EQ(kivo::ParseGuid(text), std::nullopt) << text;
  }
}

}  // namespace
