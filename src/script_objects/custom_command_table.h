// The command ids of script menu items: slot i is command 20000 + i and holds
// the function that runs when the command arrives.
//
// Scripts (possibly a background script, under scriptLock) fill, replace and
// empty slots and grow the table; the UI thread reads it to dispatch a command
// without the lock. Slots therefore never move: growing publishes a new index
// of slot pointers, fully built, before the larger capacity that admits it.
#pragma once
#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include "resources/resource_ids.h"
#include "script/handler_calls.h"

constexpr int INITIAL_COMMAND_SLOTS = 16;
// Command ids are 16 bits wide in WM_COMMAND and in accelerator entries.
constexpr int MAX_COMMAND_SLOTS = 65536 - CMD_SCRIPT_FIRST;

struct CustomCommandTable {
  std::atomic<HandlerRef**> slots{nullptr};
  std::atomic<int> capacity{0};
  // Owned storage. Replaced indexes are kept: the UI thread may still be
  // reading one.
  std::vector<std::unique_ptr<HandlerRef[]>> slotBlocks;
  std::vector<std::unique_ptr<HandlerRef*[]>> indexes;
};

extern CustomCommandTable customCommands;

// Gives the table its first 16 empty slots (start-up, before any script runs).
void initCommandTable(CustomCommandTable& table = customCommands);
// The first empty slot now holds identity; grows the table (capacity * 3 / 2 + 1)
// when every slot is taken. No value once every id up to 65535 is in use.
std::optional<int> allocCommandSlot(const void* identity, CustomCommandTable& table = customCommands);
// Empties the slot of a command id; ids outside the table are ignored.
void releaseCommandSlot(int commandId, CustomCommandTable& table = customCommands);
// The slot at index, for reading or replacing its handler; null beyond the capacity.
HandlerRef* commandSlot(int index, const CustomCommandTable& table = customCommands);
// Replaces the function identity a slot holds (null empties it).
void setCommandHandler(HandlerRef& slot, const void* identity);
// Runs the handler of a script command id; an empty slot, or an id beyond the
// capacity, does nothing.
void runCustomCommand(int commandId, const CustomCommandTable& table = customCommands);
