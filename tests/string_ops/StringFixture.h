// StringTest: a host of the test's own and string objects in a chosen storage width.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "RandomText.h"
#include "StringProbes.h"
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

class StringTest : public HostTest {
 protected:
  void TearDown() override {
    for (IString* string : made_) string->Release();
    made_.clear();
    HostTest::TearDown();
  }

  // A string object holding `text` in `storage`; released by the fixture.
  // 16-bit storage of 8-bit characters is reached through LockBuffer, which
  // widens.
  IString* Make(const std::u16string& text, Storage storage) {
    IString* string = nullptr;
    EXPECT_EQ(host->CreateWideString(text.c_str(), &string), S_OK);
    made_.push_back(string);
    if (storage == Storage::kWide && !IsWide(string)) {
      char16_t* locked = nullptr;
      EXPECT_EQ(string->LockBuffer(&locked, IString::kToEnd), S_OK);
      EXPECT_EQ(string->UnlockBuffer(0, IString::kToEnd), S_OK);
    }
    EXPECT_EQ(IsWide(string), storage == Storage::kWide);
    EXPECT_EQ(Contents(string), text);
    return string;
  }

 private:
  std::vector<IString*> made_;
};

}  // namespace kivo::test
