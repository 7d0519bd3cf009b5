// StringTest: a host of the test's own and the string objects a test makes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "StringProbes.h"
#include "kivo/Kivo.h"

namespace kivo::test {

// Every string made here, and any a test adds to `made`, is released at
// the end.
class StringTest : public HostTest {
 protected:
  void TearDown() override {
    for (IString* string : made) {
      if (string != nullptr) string->Release();
    }
    made.clear();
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
  // `text` in `storage`. 16-bit storage of 8-bit characters is reached
  // through LockBuffer, which widens.
  IString* Make(const std::u16string& text, Storage storage) {
    IString* string = Wide(text.c_str());
    if (storage == Storage::kWide && !IsWide(string)) {
      char16_t* locked = nullptr;
      EXPECT_EQ(string->LockBuffer(&locked, IString::kToEnd), S_OK);
      EXPECT_EQ(string->UnlockBuffer(0, IString::kToEnd), S_OK);
    }
    EXPECT_EQ(IsWide(string), storage == Storage::kWide);
    EXPECT_EQ(Contents(string), text);
    return string;
  }

  std::vector<IString*> made;
};

}  // namespace kivo::test
