// HashTable with GuidHasher, through its typed view: sizes, growth points, collisions,
// removal, walks, no memory.
#include <gtest/gtest.h>

#include <vector>

#include "FailingHeap.h"
#include "host/HashTable.h"

namespace kivo {
namespace {

// The class cache's entry: a CLSID and what it maps to.
struct Entry {
  GUID key;
  uintptr_t value;
};
using EntryTable = TypedHashTable<Entry>;
// Distance in bytes from one slot to the next, which SlotOf divides by.
constexpr uint16_t kSlotSize = EntryTable::kSlotSize;

// The starting slot depends on `first` alone, so keys that share it and differ in `last` collide
// on purpose.
GUID Key(uint32_t first, uint8_t last = 0) {
  GUID key{first, 0x1111, 0x2222, {0, 0, 0, 0, 0, 0, 0, last}};
  return key;
}

class HashTableTest : public ::testing::Test {
 protected:
  // `table` is still null when a test did not call Make, so Delete is also called with null.
  void TearDown() override { HashTable::Delete(table); }
  void Make(uint16_t requested) {
    table = EntryTable::New<GuidHasher>(requested);
    ASSERT_NE(table, nullptr);
  }
  bool Remove(const GUID& key) { return EntryTable(table).Remove(key); }
  bool Insert(const GUID& key, uintptr_t value) { return EntryTable(table).Insert({key, value}); }
  const Entry* Find(const GUID& key) { return EntryTable(table).Find(key); }
  // Index of the slot holding `key` (entries follow their state word).
  uint16_t SlotOf(const GUID& key) {
    // `key` must be in the table: the subtraction below has no meaning for a null entry.
    auto* entry = reinterpret_cast<const uint8_t*>(Find(key));
    // Starts at the first entry, past its state word, so the difference to another entry is a
    // whole number of slots.
    auto* first = static_cast<const uint8_t*>(table->slots) + HashTable::kEntryOffset;
    return static_cast<uint16_t>((entry - first) / kSlotSize);
  }
  // Values come back in slot order, not in the order of insertion.
  std::vector<uintptr_t> Walk() {
    std::vector<uintptr_t> values;
    uint16_t cursor = HashTable::kWalkStart;
    while (const Entry* entry = EntryTable(table).Next(&cursor)) {
      values.push_back(entry->value);
    }
    return values;
  }

  HashTable* table = nullptr;
};

TEST_F(HashTableTest, InitHasAtLeastFiveSlots) {
  for (auto [requested, expected] :
       {std::pair<uint16_t, uint16_t>{0, 5}, {3, 5}, {5, 5}, {13, 13}}) {
    // Drops the table of the previous round, or null in the first. TearDown deletes the last one.
    HashTable::Delete(table);
    Make(requested);
    EXPECT_EQ(table->capacity, expected) << "requested " << requested;
    EXPECT_EQ(table->count, 0);
  }
}

TEST_F(HashTableTest, ClassCacheGrowsAt13thAnd17thInsert) {
  Make(13);
  std::vector<uint16_t> capacities;
  for (uint32_t i = 1; i <= 50; ++i) {
    uint16_t before = table->capacity;
    ASSERT_TRUE(Insert(Key(i * 7919), i));
    if (table->capacity != before) capacities.push_back(table->capacity);
    // Inserts 12 and 16 are the last before a growth and 13 and 17 cause one, so both sides of
    // each step are pinned.
    if (i == 12 || i == 13 || i == 16 || i == 17) {
      EXPECT_EQ(table->capacity, i == 12 ? 13 : i < 17 ? 18 : 25) << "after insert " << i;
    }
  }
  // Each step is c + c / 3 + 1 in whole numbers: 13 gives 13 + 4 + 1 = 18, and 46 gives 46 + 15 +
  // 1 = 62.
  EXPECT_EQ(capacities, (std::vector<uint16_t>{18, 25, 34, 46, 62}));
  EXPECT_EQ(table->count, 50);
  // Every key must still be found after five growths, since its starting slot changes with the
  // capacity.
  for (uint32_t i = 1; i <= 50; ++i) {
    const Entry* entry = Find(Key(i * 7919));
    ASSERT_NE(entry, nullptr) << i;
    EXPECT_EQ(entry->value, i);
  }
}

TEST_F(HashTableTest, EqualFirstWordsCollideIntoTheNextSlotWrapping) {
  Make(5);
  // 9 % 5 == 4: the last slot, so the second key wraps to slot 0.
  ASSERT_TRUE(Insert(Key(9, 1), 1));
  ASSERT_TRUE(Insert(Key(9, 2), 2));
  EXPECT_EQ(SlotOf(Key(9, 1)), 4);
  EXPECT_EQ(SlotOf(Key(9, 2)), 0);
  EXPECT_EQ(Find(Key(9, 1))->value, 1u);
  EXPECT_EQ(Find(Key(9, 2))->value, 2u);
  // This key starts at slot 4 like the other two, so the lookup must compare whole keys and not
  // just first words.
  EXPECT_EQ(Find(Key(9, 3)), nullptr);
}

TEST_F(HashTableTest, RemovedSlotIsSkippedByFindAndWalkAndReused) {
  Make(13);
  // 26 % 13 == 0, so all three keys start at slot 0 and each takes the next free slot.
  ASSERT_TRUE(Insert(Key(26, 1), 1));  // slot 0
  ASSERT_TRUE(Insert(Key(26, 2), 2));  // slot 1
  ASSERT_TRUE(Insert(Key(26, 3), 3));  // slot 2
  ASSERT_TRUE(Remove(Key(26, 2)));
  // A second removal finds nothing and must not lower the count again.
  EXPECT_FALSE(Remove(Key(26, 2)));
  EXPECT_EQ(table->count, 2);
  EXPECT_EQ(Find(Key(26, 2)), nullptr);
  // The key behind the removed slot is still found.
  ASSERT_NE(Find(Key(26, 3)), nullptr);
  EXPECT_EQ(Walk(), (std::vector<uintptr_t>{1, 3}));
  ASSERT_TRUE(Insert(Key(13, 9), 9));  // probe starts at slot 0, reuses slot 1
  EXPECT_EQ(SlotOf(Key(13, 9)), 1);
  EXPECT_EQ(table->count, 3);
}

TEST_F(HashTableTest, RemovingDuringAWalkKeepsTheWalkGoing) {
  Make(13);
  // Keys 0 to 5 are smaller than 13, so each lands in the slot of its own number and the walk
  // meets them in that order.
  for (uint32_t i = 0; i < 6; ++i) ASSERT_TRUE(Insert(Key(i), i));
  std::vector<uintptr_t> seen;
  uint16_t cursor = HashTable::kWalkStart;
  while (Entry* entry = EntryTable(table).Next(&cursor)) {
    seen.push_back(entry->value);
    // Remove gets a copy of the key, because `entry` points into the very slot being emptied.
    ASSERT_TRUE(Remove(GUID{entry->key}));
  }
  EXPECT_EQ(seen, (std::vector<uintptr_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(table->count, 0);
  EXPECT_TRUE(Walk().empty());
}

TEST_F(HashTableTest, WalkOfAnEmptyTableEndsAtOnce) {
  Make(13);
  uint16_t cursor = HashTable::kWalkStart;
  EXPECT_EQ(EntryTable(table).Next(&cursor), nullptr);
}

// A table whose first block could not be allocated: nothing is found, a
// walk is empty, and the first Insert allocates.
TEST_F(HashTableTest, TableWithoutSlotsAnswersAndGrowsOnInsert) {
  {
    test::ScopedFailingHeap failing;
    failing.heap.grants = 2;  // the hasher and the table, not its slots
    Make(13);
  }
  // Make succeeded all the same: a table without slots is valid and has capacity 0.
  EXPECT_EQ(table->capacity, 0);
  EXPECT_EQ(Find(Key(1)), nullptr);
  EXPECT_FALSE(Remove(Key(1)));
  uint16_t cursor = HashTable::kWalkStart;
  EXPECT_EQ(EntryTable(table).Next(&cursor), nullptr);
  // The failing heap went out of scope above, so these inserts can allocate. Eight entries also
  // take the table past the minimum of five slots.
  for (uint32_t i = 1; i <= 8; ++i) ASSERT_TRUE(Insert(Key(i), i));
  EXPECT_GE(table->capacity, 5);
  for (uint32_t i = 1; i <= 8; ++i) EXPECT_EQ(Find(Key(i))->value, i);
}

TEST_F(HashTableTest, WithoutMemoryNothingIsMadeAndNothingIsLeft) {
  test::ScopedFailingHeap failing;
  // With 0 grants the first allocation fails. With 1 the second fails, and the block already
  // granted must be given back.
  for (int grants : {0, 1}) {
    failing.heap.grants = grants;
    EXPECT_EQ(EntryTable::New<GuidHasher>(13), nullptr) << grants;
    EXPECT_EQ(failing.heap.live, 0) << "the hasher goes with the table";
  }
}

TEST_F(HashTableTest, GrowthWithoutMemoryLeavesTheTableAsItWas) {
  Make(5);
  for (uint32_t i = 1; i <= 5; ++i) ASSERT_TRUE(Insert(Key(i), i));  // full: the next grows
  test::ScopedFailingHeap failing;
  failing.heap.RefuseAll();
  // The insert must report failure and leave the old slots in use, with all five entries still
  // reachable.
  EXPECT_FALSE(Insert(Key(6), 6));
  EXPECT_EQ(table->capacity, 5);
  EXPECT_EQ(table->count, 5);
  EXPECT_EQ(Find(Key(6)), nullptr);
  for (uint32_t i = 1; i <= 5; ++i) EXPECT_EQ(Find(Key(i))->value, i);
  EXPECT_EQ(Walk().size(), 5u);
}

}  // namespace
}  // namespace kivo
