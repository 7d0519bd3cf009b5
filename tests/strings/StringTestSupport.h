// Helpers for the string tests: a host for the test, and what a string holds.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// The characters of a string, whatever its storage width.
inline std::u16string TextOf(IString* string) {
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  string->GetBuffer(&buffer, &isWide);
  uint32_t length = string->GetLength();
  if (isWide != 0) return {static_cast<const char16_t*>(buffer), length};
  std::u16string text;
  for (uint32_t i = 0; i < length; ++i)
    text += static_cast<uint8_t>(static_cast<const char*>(buffer)[i]);
  return text;
}

inline bool IsWide(IString* string) {
  const void* buffer = nullptr;
  uint8_t isWide = 0;
  string->GetBuffer(&buffer, &isWide);
  return isWide == 0xFF;
}

// The count of a string, read through AddRef and Release.
inline uint32_t RefCount(IString* string) {
  uint32_t count = string->AddRef() - 1;
  string->Release();
  return count;
}

// A host for the test; strings made with Narrow and Wide are released at
// the end.
class StringTest : public HostTest {
 protected:
  void TearDown() override {
    for (IString* string : made) {
      if (string != nullptr) string->Release();
    }
    HostTest::TearDown();
  }
  IString* Narrow(const char* text) {
    IString*& string = made.emplace_back(nullptr);
    EXPECT_EQ(host->CreateNarrowString(text, &string), S_OK);
    return string;
  }
  IString* Wide(const char16_t* text) {
    IString*& string = made.emplace_back(nullptr);
    EXPECT_EQ(host->CreateWideString(text, &string), S_OK);
    return string;
  }

  std::vector<IString*> made;
};

}  // namespace kivo::test
