// The command ids of script menu items: slot i is command 20000 + i and holds
// the function that runs when the command arrives.
//
// The table belongs to the UI thread, like the menus: scripts fill, replace
// and empty slots through runOnUiThread, and the UI thread dispatches from it.
// Slots never move, so a slot stays valid while its command waits for the lock.
#pragma once
#include <deque>
#include <optional>

#include "resources/resource_ids.h"
#include "script/handler_calls.h"

constexpr int INITIAL_COMMAND_SLOTS = 16;
// Command ids are 16 bits wide in WM_COMMAND and in accelerator entries.
constexpr int MAX_COMMAND_SLOTS = 65536 - CMD_SCRIPT_FIRST;

struct CustomCommandTable {
  std::deque<HandlerRef> slots;
};

extern CustomCommandTable customCommands;

// Gives the table its first 16 empty slots (start-up, before any script runs).
void initCommandTable(CustomCommandTable& table = customCommands);
int commandCapacity(const CustomCommandTable& table = customCommands);
// The first empty slot now holds identity; grows the table (capacity * 3 / 2 + 1)
// when every slot is taken. No value once every id up to 65535 is in use.
std::optional<int> allocCommandSlot(const void* identity, CustomCommandTable& table = customCommands);
// Empties the slot of a command id; ids outside the table are ignored.
void releaseCommandSlot(int commandId, CustomCommandTable& table = customCommands);
// The slot at index, for reading or replacing its handler; null beyond the capacity.
HandlerRef* commandSlot(int index, CustomCommandTable& table = customCommands);
// Replaces the function identity a slot holds (null empties it).
void setCommandHandler(HandlerRef& slot, const void* identity);
// The key under which the registry holds a command's function: the id itself.
void* commandAnchorKey(int commandId);
// Runs the handler of a script command id; an empty slot, or an id beyond the
// capacity, does nothing.
void runCustomCommand(int commandId, CustomCommandTable& table = customCommands);
