/*
 * Checks the table that hands out command ids for script functions. Slots count from 0 and slot n
 * has the id 20000 + n; allocCommandSlot returns a slot number, while releaseCommandSlot takes an
 * id. initCommandTable comes before any other use of a table.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "script_objects/custom_command_table.h"

namespace {

// Stands for a function's identity; the table only stores it.
const void* function(int n) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1000 + n)); }

// On a fresh table slot i ends up holding function(i), which later checks rely on.
void fill(CustomCommandTable& table, int slots) {
  for (int i = 0; i < slots; ++i) allocCommandSlot(function(i), table);
}

TEST(CommandTable, StartsWithSixteenEmptySlotsKeyedByTheirCommandIds) {
  CustomCommandTable table;
  initCommandTable(table);
  ASSERT_EQ(commandCapacity(table), 16);
  for (int i = 0; i < 16; ++i) {
    HandlerRef* slot = commandSlot(i, table);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->isSet());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot->anchorKey), 20000u + i);
  }
  // Both ends are checked: 16 is one past the last slot, and -1 must not index backwards.
  EXPECT_EQ(commandSlot(16, table), nullptr);
  EXPECT_EQ(commandSlot(-1, table), nullptr);
}

TEST(CommandTable, GrowsByHalfPlusOneWhenEverySlotIsTaken) {
  CustomCommandTable table;
  initCommandTable(table);
  fill(table, 16);
  // Growth must not move existing slots, so a pointer taken before it stays valid.
  HandlerRef* first = commandSlot(0, table);
  EXPECT_EQ(allocCommandSlot(function(16), table), 16);
  // 16 + 8 + 1 = 25.
  EXPECT_EQ(commandCapacity(table), 25);
  EXPECT_EQ(commandSlot(0, table), first) << "slots keep their place";
  EXPECT_EQ(commandSlot(0, table)->identity, function(0));
  EXPECT_EQ(commandSlot(16, table)->identity, function(16));
  EXPECT_FALSE(commandSlot(17, table)->isSet());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(commandSlot(24, table)->anchorKey), 20024u);

}

TEST(CommandTable, CapacityFollowsTheGrowthRule) {
  CustomCommandTable table;
  initCommandTable(table);
  std::vector<int> capacities = {commandCapacity(table)};
  // Records the capacity only when it changes. Half is rounded down: 25 + 12 + 1 = 38, then 38 +
  // 19 + 1 = 58.
  while (capacities.size() < 6) {
    allocCommandSlot(function(1), table);
    if (commandCapacity(table) != capacities.back()) capacities.push_back(commandCapacity(table));
  }
  EXPECT_EQ(capacities, (std::vector<int>{16, 25, 38, 58, 88, 133}));
}

TEST(CommandTable, AReleasedSlotIsTheNextOneGiven) {
  CustomCommandTable table;
  initCommandTable(table);
  fill(table, 5);
  // Id 20003 is slot 3. It is given out again before slot 5, the first one never used.
  releaseCommandSlot(20003, table);
  EXPECT_FALSE(commandSlot(3, table)->isSet());
  EXPECT_EQ(allocCommandSlot(function(9), table), 3);
  EXPECT_EQ(commandSlot(3, table)->identity, function(9));
  EXPECT_EQ(allocCommandSlot(function(10), table), 5);
}

TEST(CommandTable, ReleasingIdsOutsideTheTableDoesNothing) {
  CustomCommandTable table;
  initCommandTable(table);
  fill(table, 16);
  // 19999 lies just below the first id and 20016 just past the sixteenth slot; the others are
  // further out.
  for (int id : {19999, 1004, 20016, 65535, 0}) releaseCommandSlot(id, table);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(commandSlot(i, table)->isSet()) << i;
  EXPECT_EQ(commandCapacity(table), 16);
}

TEST(CommandTable, IdsNeverPass65535) {
  CustomCommandTable table;
  initCommandTable(table);
  // Ends as the highest slot given, 65535 - 20000 = 45535.
  int last = -1;
  while (std::optional<int> slot = allocCommandSlot(function(1), table)) last = *slot;
  EXPECT_EQ(CMD_SCRIPT_FIRST + last, 65535);
  // Growth by half would overshoot here, so the capacity stops at 45536. Ids must fit the 16-bit
  // low word of WM_COMMAND.
  EXPECT_EQ(commandCapacity(table), 65536 - CMD_SCRIPT_FIRST);
  EXPECT_FALSE(allocCommandSlot(function(2), table).has_value());
  // A full table can give a slot again once one is released, here the very last.
  releaseCommandSlot(65535, table);
  EXPECT_EQ(allocCommandSlot(function(3), table), last);
}

}  // namespace
