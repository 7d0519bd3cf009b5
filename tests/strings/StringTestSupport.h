// Helpers for the string tests: a host for the test and the strings it made.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTest.h"
#include "RefCount.h"
#include "StringProbes.h"
#include "kivo/Kivo.h"

namespace kivo::test {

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
