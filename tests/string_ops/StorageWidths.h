// StorageWidths: the widths a text can be stored in, and the check of contents and width.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RandomText.h"
#include "StringProbes.h"
#include "StringTest.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// The storages a text can be held in: 8-bit only when it fits.
inline std::vector<Storage> StoragesFor(const std::u16string& text) {
  for (char16_t c : text) {
    if (c > 0xFF) return {Storage::kWide};
  }
  return {Storage::kNarrow, Storage::kWide};
}

// 8-bit storage that receives a character above 255 becomes 16-bit; 16-bit
// storage stays 16-bit whatever it holds.
inline void ExpectContentsAndWidth(IString* string, Storage storage,
                                   const std::u16string& expected) {
  EXPECT_EQ(Contents(string), expected);
  EXPECT_EQ(IsWide(string), storage == Storage::kWide || !FitsNarrow(expected));
}

}  // namespace kivo::test
