/*
 * Maps command ids to script functions through a growing row of slots. A slot counts as free while
 * its identity is null, and its anchor key is fixed when the slot is created, so emptying and
 * refilling change the identity alone.
 */
#include "script_objects/custom_command_table.h"

#include <algorithm>
#include <cstdint>

CustomCommandTable customCommands;

namespace {

void growTo(CustomCommandTable& table, int newCapacity) {
  for (int i = commandCapacity(table); i < newCapacity; ++i)
    table.slots.push_back(HandlerRef{nullptr, commandAnchorKey(CMD_SCRIPT_FIRST + i)});
}

}  // namespace

void* commandAnchorKey(int commandId) {
  return reinterpret_cast<void*>(static_cast<std::uintptr_t>(commandId));
}

void setCommandHandler(HandlerRef& slot, const void* identity) { slot.identity = identity; }

void initCommandTable(CustomCommandTable& table) {
  if (table.slots.empty()) growTo(table, INITIAL_COMMAND_SLOTS);
}

int commandCapacity(const CustomCommandTable& table) { return static_cast<int>(table.slots.size()); }

std::optional<int> allocCommandSlot(const void* identity, CustomCommandTable& table) {
  const int capacity = commandCapacity(table);
  for (int i = 0; i < capacity; ++i)
    if (!table.slots[i].isSet()) {
      setCommandHandler(table.slots[i], identity);
      return i;
    }
  if (capacity >= MAX_COMMAND_SLOTS) return std::nullopt;
  // Full tables grow from 16 to 25, then to 38, and stop at the maximum.
  growTo(table, std::min(capacity * 3 / 2 + 1, MAX_COMMAND_SLOTS));
  // The old capacity is the index of the first slot just added.
  setCommandHandler(table.slots[capacity], identity);
  return capacity;
}

void releaseCommandSlot(int commandId, CustomCommandTable& table) {
  // Id 20003 gives index 3; an id below the first script command gives a negative index, which
  // commandSlot turns into null.
  if (HandlerRef* slot = commandSlot(commandId - CMD_SCRIPT_FIRST, table)) setCommandHandler(*slot, nullptr);
}

HandlerRef* commandSlot(int index, CustomCommandTable& table) {
  if (index < 0 || index >= commandCapacity(table)) return nullptr;
  return &table.slots[index];
}

void runCustomCommand(int commandId, CustomCommandTable& table) {
  HandlerRef* slot = commandSlot(commandId - CMD_SCRIPT_FIRST, table);
  if (slot && slot->isSet()) runCommandHandler(*slot);
}
