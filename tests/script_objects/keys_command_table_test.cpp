#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "script_objects/custom_command_table.h"

namespace {

// Stands for a function's identity; the table only stores it.
const void* function(int n) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0x1000 + n)); }

void fill(CustomCommandTable& table, int slots) {
  for (int i = 0; i < slots; ++i) allocCommandSlot(function(i), table);
}

TEST(CommandTable, StartsWithSixteenEmptySlotsKeyedByTheirCommandIds) {
  CustomCommandTable table;
  initCommandTable(table);
  ASSERT_EQ(table.capacity.load(), 16);
  for (int i = 0; i < 16; ++i) {
    HandlerRef* slot = commandSlot(i, table);
    ASSERT_NE(slot, nullptr);
    EXPECT_FALSE(slot->isSet());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot->anchorKey), 20000u + i);
  }
  EXPECT_EQ(commandSlot(16, table), nullptr);
  EXPECT_EQ(commandSlot(-1, table), nullptr);
}

TEST(CommandTable, GrowsByHalfPlusOneWhenEverySlotIsTaken) {
  CustomCommandTable table;
  initCommandTable(table);
  fill(table, 16);
  HandlerRef* first = commandSlot(0, table);
  EXPECT_EQ(allocCommandSlot(function(16), table), 16);
  EXPECT_EQ(table.capacity.load(), 25);
  EXPECT_EQ(commandSlot(0, table), first) << "slots keep their place";
  EXPECT_EQ(commandSlot(0, table)->identity, function(0));
  EXPECT_EQ(commandSlot(16, table)->identity, function(16));
  EXPECT_FALSE(commandSlot(17, table)->isSet());
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(commandSlot(24, table)->anchorKey), 20024u);

}

TEST(CommandTable, CapacityFollowsTheGrowthRule) {
  CustomCommandTable table;
  initCommandTable(table);
  std::vector<int> capacities = {table.capacity.load()};
  while (capacities.size() < 6) {
    allocCommandSlot(function(1), table);
    if (table.capacity.load() != capacities.back()) capacities.push_back(table.capacity.load());
  }
  EXPECT_EQ(capacities, (std::vector<int>{16, 25, 38, 58, 88, 133}));
}

TEST(CommandTable, AReleasedSlotIsTheNextOneGiven) {
  CustomCommandTable table;
  initCommandTable(table);
  fill(table, 5);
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
  for (int id : {19999, 1004, 20016, 65535, 0}) releaseCommandSlot(id, table);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(commandSlot(i, table)->isSet()) << i;
  EXPECT_EQ(table.capacity.load(), 16);
}

TEST(CommandTable, IdsNeverPass65535) {
  CustomCommandTable table;
  initCommandTable(table);
  int last = -1;
  while (std::optional<int> slot = allocCommandSlot(function(1), table)) last = *slot;
  EXPECT_EQ(CMD_SCRIPT_FIRST + last, 65535);
  EXPECT_EQ(table.capacity.load(), 65536 - CMD_SCRIPT_FIRST);
  EXPECT_FALSE(allocCommandSlot(function(2), table).has_value());
  releaseCommandSlot(65535, table);
  EXPECT_EQ(allocCommandSlot(function(3), table), last);
}

// The UI thread reads the table without the script lock while a script grows
// it: every slot it is admitted to must exist, with its own anchor key.
TEST(CommandTable, AReaderNeverSeesACapacityAheadOfItsSlots) {
  CustomCommandTable table;
  initCommandTable(table);
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (int i = 0; i < 20000; ++i) allocCommandSlot(function(i), table);
    done = true;
  });
  int wrong = 0;
  while (!done) {
    const int capacity = table.capacity.load();
    HandlerRef* slot = commandSlot(capacity - 1, table);
    if (!slot || reinterpret_cast<std::uintptr_t>(slot->anchorKey) !=
                     static_cast<std::uintptr_t>(CMD_SCRIPT_FIRST + capacity - 1))
      ++wrong;
  }
  writer.join();
  EXPECT_EQ(wrong, 0);
}

}  // namespace
