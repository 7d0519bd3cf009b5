// The C binding against the real library: a C client's calls land on the
// slots it names and come back with the C++ results.
#include <gtest/gtest.h>

#include <string>

#include "CBindingCalls.h"
#include "HostTest.h"

namespace kivo::test {
namespace {

using CBinding = HostTest;

TEST_F(CBinding, StringSlotsFromCAppendMeasureAndCopy) {
  char16_t copy[16] = {};
  uint32_t length = 0;
  ASSERT_EQ(CAppendStrings(host, u"Hello, ", u"C", copy, 16, &length), S_OK);
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(std::u16string(copy), u"Hello, C");
}

TEST_F(CBinding, DateSlotsFromCCloneAndReadTheWeekday) {
  uint32_t dayOfWeek = 99;
  ASSERT_EQ(CDayOfWeek(host, 2024, 2, 29, &dayOfWeek), S_OK);
  EXPECT_EQ(dayOfWeek, 4u);  // a Thursday
}

TEST_F(CBinding, QueryInterfaceFromCAnswersAndRefuses) {
  HRESULT dateResult = S_OK;
  EXPECT_EQ(CQueryString(host, &dateResult), S_OK);
  EXPECT_EQ(dateResult, E_NOINTERFACE);
}

TEST_F(CBinding, TheHostsLastSlotFromCGivesItsVersion) {
  uint32_t major = 0, minor = 0, build = 0;
  ASSERT_EQ(CHostVersion(&major, &minor, &build), S_OK);
  uint32_t expected[3] = {};
  ASSERT_EQ(host->GetVersion(&expected[0], &expected[1], &expected[2], nullptr), S_OK);
  EXPECT_EQ(major, expected[0]);
  EXPECT_EQ(minor, expected[1]);
  EXPECT_EQ(build, expected[2]);
  EXPECT_EQ(major, 5u);
}

}  // namespace
}  // namespace kivo::test
