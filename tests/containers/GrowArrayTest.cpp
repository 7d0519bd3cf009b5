// GrowArray: growth on access, zero fill, the 0xFFFF limit and Clear.
#include <gtest/gtest.h>

#include <vector>

#include "FailingHeap.h"
#include "host/GrowArray.h"
#include "kivo/HResult.h"

namespace kivo {
namespace {

TEST(GrowArray, AppendingOneAtATimeGrowsByAQuarter) {
  TypedGrowArray<uint32_t> array{};
  std::vector<uint16_t> capacities;
  for (uint32_t i = 0; i < 23; ++i) {
    ASSERT_EQ(array.Append(i * 10), S_OK);
    // A capacity is recorded only when it differs from the last one, so the vector lists each
    // growth step once.
    if (capacities.empty() || capacities.back() != array.raw.capacity) {
      capacities.push_back(array.raw.capacity);
    }
  }
  // Each step is c + c / 4 + 1 in whole numbers: 4 gives 4 + 1 + 1 = 6, 11 gives 11 + 2 + 1 = 14,
  // and 18 gives 23.
  EXPECT_EQ(capacities, (std::vector<uint16_t>{1, 2, 3, 4, 6, 8, 11, 14, 18, 23}));
  EXPECT_EQ(array.Count(), 23);
  for (uint16_t i = 0; i < 23; ++i) {
    uint32_t value = 0;
    ASSERT_EQ(array.Get(i, &value), S_OK);
    EXPECT_EQ(value, i * 10u);
  }
  array.Clear();
}

TEST(GrowArray, SetBeyondTheEndZeroFillsTheGap) {
  TypedGrowArray<uint64_t> array{};
  ASSERT_EQ(array.Set(5, 0xABCDu), S_OK);
  EXPECT_EQ(array.Count(), 6);
  // A step of a quarter from 0 would give only 1, too small for index 5, so the capacity becomes
  // index + 1.
  EXPECT_EQ(array.raw.capacity, 6);
  for (uint16_t i = 0; i < 5; ++i) EXPECT_EQ(*array.ElementAt(i), 0u) << i;
  EXPECT_EQ(*array.ElementAt(5), 0xABCDu);
  array.Clear();
}

TEST(GrowArray, GetAtCountAddsOneZeroedElement) {
  TypedGrowArray<uint32_t> array{};
  ASSERT_EQ(array.Append(7u), S_OK);
  ASSERT_EQ(array.Append(8u), S_OK);
  // Preset to a nonzero value, so the 0 checked below must have been written by Get.
  uint32_t value = 0xFFFFFFFF;
  ASSERT_EQ(array.Get(2, &value), S_OK);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(array.Count(), 3);
  array.Clear();
}

TEST(GrowArray, ClearReleasesStorageAndEmptyClearSucceeds) {
  TypedGrowArray<uint16_t> array{};
  array.Clear();
  EXPECT_EQ(array.Count(), 0);
  ASSERT_EQ(array.Append(uint16_t{1}), S_OK);
  array.Clear();
  EXPECT_EQ(array.raw.count, 0);
  EXPECT_EQ(array.raw.capacity, 0);
  EXPECT_EQ(array.raw.data, nullptr);
}

TEST(GrowArray, IndexFFFFFailsAndLeavesTheArrayAsItWas) {
  TypedGrowArray<uint8_t> array{};
  ASSERT_EQ(array.Append(uint8_t{9}), S_OK);
  // Index 0xFFFF would need 0x10000 elements, one more than the cap, so the request fails before
  // count or capacity changes.
  EXPECT_EQ(array.ElementAt(0xFFFF), nullptr);
  EXPECT_EQ(array.Set(0xFFFF, uint8_t{1}), E_OUTOFMEMORY);
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.raw.capacity, 1);
  // The last index that exists fills the array to its cap of 0xFFFF.
  ASSERT_NE(array.ElementAt(0xFFFE), nullptr);
  EXPECT_EQ(array.Count(), 0xFFFF);
  EXPECT_EQ(array.raw.capacity, 0xFFFF);
  EXPECT_EQ(*array.ElementAt(0), 9);
  array.Clear();
}

TEST(GrowArray, GrowthWithoutMemoryLeavesTheArrayAsItWas) {
  TypedGrowArray<uint32_t> array{};
  ASSERT_EQ(array.Append(7u), S_OK);
  const uint16_t capacity = array.raw.capacity;
  {
    test::ScopedFailingHeap failing;
    failing.heap.RefuseAll();
    // One append leaves a capacity of 1, so index 1 is the first that needs a larger block. Both
    // ways of growing must fail without touching count, capacity or data.
    EXPECT_EQ(array.Set(capacity, 8u), E_OUTOFMEMORY);
    EXPECT_EQ(array.ElementAt(capacity), nullptr);
  }
  EXPECT_EQ(array.Count(), 1);
  EXPECT_EQ(array.raw.capacity, capacity);
  EXPECT_EQ(*array.ElementAt(0), 7u);
  array.Clear();
}

TEST(GrowArray, SetFromAnElementOfTheSameArraySurvivesGrowth) {
  TypedGrowArray<uint64_t> array{};
  for (uint64_t i = 1; i <= 4; ++i) ASSERT_EQ(array.Append(i * 111), S_OK);
  // The source lives in the block that this Set must reallocate.
  ASSERT_EQ(array.Set(40, *array.ElementAt(2)), S_OK);
  // The third append, 3 * 111 = 333, must arrive intact even though its old block was replaced.
  EXPECT_EQ(*array.ElementAt(40), 333u);
  array.Clear();
}

}  // namespace
}  // namespace kivo
