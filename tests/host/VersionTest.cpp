// GetVersion: the numbers and the text, each out optional.
#include <gtest/gtest.h>

#include <cstring>

#include "HostTest.h"
#include "HostTestSupport.h"

namespace kivo::test {
namespace {

class Version : public HostTest {};

TEST_F(Version, NumbersAreFiveOne987) {
  uint32_t major = 0, minor = 0, build = 0;
  EXPECT_EQ(host->GetVersion(&major, &minor, &build, nullptr), S_OK);
  EXPECT_EQ(major, 5u);
  EXPECT_EQ(minor, 1u);
  EXPECT_EQ(build, 987u);
  // With every out null there is nothing to write, and the call still succeeds.
  EXPECT_EQ(host->GetVersion(nullptr, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(Version, TextReplacesWhatTheHolderHeld) {
  IString* previous = nullptr;
  ASSERT_EQ(host->CreateNarrowString("previous", &previous), S_OK);
  // The second reference keeps previous alive once GetVersion has released the one held through
  // text.
  previous->AddRef();
  IString* text = previous;
  ASSERT_EQ(host->GetVersion(nullptr, nullptr, nullptr, &text), S_OK);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(RefCount(previous), 1u);
  const void* chars = nullptr;
  // Neither 0 nor 1, so a flag left unwritten would fail the check.
  uint8_t isWide = 0xAA;
  ASSERT_EQ(text->GetBuffer(&chars, &isWide), S_OK);
  EXPECT_EQ(isWide, 0);
  // The text pads the build number 987 to four digits.
  EXPECT_STREQ(static_cast<const char*>(chars), "5.1.0.0987");
  EXPECT_EQ(RefCount(text), 1u);
  text->Release();
  previous->Release();
}

}  // namespace
}  // namespace kivo::test
