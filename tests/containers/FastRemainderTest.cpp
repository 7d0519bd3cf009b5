// RemainderBy against the % operator, for every 16-bit divisor a table can have.
#include <gtest/gtest.h>

#include <random>

#include "host/FastRemainder.h"

namespace kivo {
namespace {

TEST(FastRemainder, AgreesWithTheOperatorForEverySixteenBitDivisor) {
  std::mt19937 random(3);
  for (uint32_t divisor = 1; divisor <= 0xFFFF; ++divisor) {
    const uint64_t multiplier = RemainderMultiplier(divisor);
    for (uint32_t value : {0u, 1u, divisor - 1, divisor, divisor + 1, 0xFFFFFFFFu, 0xFFFFFFFEu,
                           0x80000000u, static_cast<uint32_t>(random())}) {
      ASSERT_EQ(RemainderBy(value, divisor, multiplier), value % divisor)
          << value << " % " << divisor;
    }
  }
}

}  // namespace
}  // namespace kivo
