// StringProbes: what a string object holds, read through its interface.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "kivo/Kivo.h"

namespace kivo::test {

// The two storage widths of a string object.
enum class Storage { kNarrow, kWide };

inline const char* StorageName(Storage storage) {
  return storage == Storage::kNarrow ? "8-bit storage" : "16-bit storage";
}

// Whether the object stores 16-bit characters. The flag is a boolean byte:
// 0 or 0xFF.
inline bool IsWide(IString* string) {
  const void* text = nullptr;
  uint8_t wide = 0;
  EXPECT_EQ(string->GetBuffer(&text, &wide), S_OK);
  EXPECT_TRUE(wide == 0 || wide == 0xFF) << "width flag " << int{wide};
  return wide != 0;
}

// The characters, whatever the storage width; checks the terminating NUL.
inline std::u16string Contents(IString* string) {
  const void* text = nullptr;
  uint8_t wide = 0;
  string->GetBuffer(&text, &wide);
  const uint32_t length = string->GetLength();
  std::u16string contents;
  if (wide != 0) {
    const auto* units = static_cast<const char16_t*>(text);
    contents.assign(units, length);
    EXPECT_EQ(units[length], 0) << "no NUL behind the characters";
  } else {
    const auto* bytes = static_cast<const unsigned char*>(text);
    for (uint32_t i = 0; i < length; ++i) contents += static_cast<char16_t>(bytes[i]);
    EXPECT_EQ(bytes[length], 0) << "no NUL behind the characters";
  }
  return contents;
}

}  // namespace kivo::test
