// StringTest: a host of the test's own and string objects in a chosen storage width.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "RandomText.h"
#include "kivo/Kivo.h"

namespace kivo::test {

enum class Storage { kNarrow, kWide };

inline const char* StorageName(Storage storage) {
  return storage == Storage::kNarrow ? "8-bit storage" : "16-bit storage";
}

// The storages a text can be held in: 8-bit only when it fits.
inline std::vector<Storage> StoragesFor(const std::u16string& text) {
  for (char16_t c : text) {
    if (c > 0xFF) return {Storage::kWide};
  }
  return {Storage::kNarrow, Storage::kWide};
}

inline bool IsWide(IString* string) {
  const void* text = nullptr;
  uint8_t wide = 0;
  EXPECT_EQ(string->GetBuffer(&text, &wide), S_OK);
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
