#include "script_objects/custom_command_table.h"

#include <algorithm>
#include <cstdint>

CustomCommandTable customCommands;

namespace {

void* anchorKeyOf(int commandId) { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(commandId)); }

// Identities are written by scripts and read by the UI thread's dispatcher.
const void* identityOf(HandlerRef& slot) {
  return std::atomic_ref<const void*>(slot.identity).load(std::memory_order_acquire);
}


void growTo(CustomCommandTable& table, int newCapacity) {
  const int oldCapacity = table.capacity.load(std::memory_order_relaxed);
  HandlerRef** oldIndex = table.slots.load(std::memory_order_relaxed);
  auto block = std::make_unique<HandlerRef[]>(newCapacity - oldCapacity);
  auto index = std::make_unique<HandlerRef*[]>(newCapacity);
  for (int i = 0; i < oldCapacity; ++i) index[i] = oldIndex[i];
  for (int i = oldCapacity; i < newCapacity; ++i) {
    HandlerRef& slot = block[i - oldCapacity];
    slot.anchorKey = anchorKeyOf(CMD_SCRIPT_FIRST + i);
    index[i] = &slot;
  }
  table.slots.store(index.get(), std::memory_order_release);
  table.capacity.store(newCapacity, std::memory_order_release);
  table.slotBlocks.push_back(std::move(block));
  table.indexes.push_back(std::move(index));
}

}  // namespace

void setCommandHandler(HandlerRef& slot, const void* identity) {
  std::atomic_ref<const void*>(slot.identity).store(identity, std::memory_order_release);
}

void initCommandTable(CustomCommandTable& table) {
  if (table.capacity.load() == 0) growTo(table, INITIAL_COMMAND_SLOTS);
}

std::optional<int> allocCommandSlot(const void* identity, CustomCommandTable& table) {
  int capacity = table.capacity.load(std::memory_order_relaxed);
  HandlerRef** slots = table.slots.load(std::memory_order_relaxed);
  for (int i = 0; i < capacity; ++i)
    if (!identityOf(*slots[i])) {
      setCommandHandler(*slots[i], identity);
      return i;
    }
  if (capacity >= MAX_COMMAND_SLOTS) return std::nullopt;
  growTo(table, std::min(capacity * 3 / 2 + 1, MAX_COMMAND_SLOTS));
  setCommandHandler(*table.slots.load()[capacity], identity);
  return capacity;
}

void releaseCommandSlot(int commandId, CustomCommandTable& table) {
  if (HandlerRef* slot = commandSlot(commandId - CMD_SCRIPT_FIRST, table)) setCommandHandler(*slot, nullptr);
}

HandlerRef* commandSlot(int index, const CustomCommandTable& table) {
  // Capacity first: the index it admits was published before it.
  const int capacity = table.capacity.load(std::memory_order_acquire);
  if (index < 0 || index >= capacity) return nullptr;
  return table.slots.load(std::memory_order_acquire)[index];
}

void runCustomCommand(int commandId, const CustomCommandTable& table) {
  HandlerRef* slot = commandSlot(commandId - CMD_SCRIPT_FIRST, table);
  if (slot && identityOf(*slot)) runCommandHandler(*slot);
}
