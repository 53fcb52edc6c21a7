#include "script/memory_reserve.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "lauxlib.h"
#include "resources/messages.h"

AddressSpace addressSpace() {
  AddressSpace space;
  MEMORY_BASIC_INFORMATION memory = {};
  for (auto at = std::uintptr_t{0x10000};
       VirtualQuery(reinterpret_cast<const void*>(at), &memory, sizeof memory) && memory.RegionSize > 0;) {
    if (memory.State == MEM_COMMIT) space.committed += memory.RegionSize;
    if (memory.State == MEM_RESERVE) space.reserved += memory.RegionSize;
    if (memory.State == MEM_FREE) {
      space.free += memory.RegionSize;
      space.largestFree = std::max<std::uint64_t>(space.largestFree, memory.RegionSize);
    }
    const std::uintptr_t next = reinterpret_cast<std::uintptr_t>(memory.BaseAddress) + memory.RegionSize;
    if (next <= at) break;
    at = next;
  }
  return space;
}

std::uint64_t freeAddressSpace() { return addressSpace().free; }

namespace {

std::atomic<std::uint64_t> lastFree{0};
std::atomic<ULONGLONG> lastMeasured{0};

std::uint64_t recentFreeAddressSpace() {
  const ULONGLONG now = GetTickCount64();
  if (now - lastMeasured.load(std::memory_order_relaxed) >= FREE_SPACE_AGE_MS) {
    lastFree.store(freeAddressSpace(), std::memory_order_relaxed);
    lastMeasured.store(now, std::memory_order_relaxed);
  }
  return lastFree.load(std::memory_order_relaxed);
}

}  // namespace

namespace {

bool leavesReserveOf(std::uint64_t free, std::size_t bytes) {
  return bytes < MEASURED_REQUEST_BYTES || (free >= bytes && free - bytes >= MEMORY_RESERVE_BYTES);
}

}  // namespace

bool leavesMemoryReserve(std::size_t bytes) {
  if (bytes < MEASURED_REQUEST_BYTES) return true;
  // A large request is measured afresh: it may take what is left at once.
  return leavesReserveOf(bytes >= LARGE_REQUEST_BYTES ? freeAddressSpace() : recentFreeAddressSpace(), bytes);
}

void* reservingScriptAlloc(void*, void* block, std::size_t oldSize, std::size_t newSize) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  // Only large blocks: small ones come by the thousand, and Lua collects no
  // garbage before it reports a block it was refused.
  if (newSize > oldSize && newSize - oldSize >= LARGE_REQUEST_BYTES && !leavesMemoryReserve(newSize - oldSize))
    return nullptr;
  return std::realloc(block, newSize);
}

namespace {

// What the script holds but no longer uses is given back before a refusal.
bool leavesReserveAfterCollecting(lua_State* L, std::size_t bytes) {
  if (leavesMemoryReserve(bytes)) return true;
  lua_gc(L, LUA_GCCOLLECT, 0);
  lastMeasured.store(0, std::memory_order_relaxed);
  return leavesMemoryReserve(bytes);
}

}  // namespace

void reserveForScriptText(lua_State* L, std::size_t length) {
  // The UTF-16 conversion and the window's own copy, two bytes a unit each.
  if (!leavesReserveAfterCollecting(L, 4 * length)) luaL_error(L, "%s", NOT_ENOUGH_MEMORY);
}

bool windowCanTakeText(std::wstring_view text, std::size_t replacedUnits, std::size_t joinedUnits) {
  const std::size_t textBytes = text.size() > replacedUnits ? WINDOW_BYTES_PER_UNIT * (text.size() - replacedUnits) : 0;
  std::size_t longest = 0, line = 0;
  for (wchar_t unit : text) {
    line = unit == L'\r' || unit == L'\n' ? 0 : line + 1;
    longest = std::max(longest, line);
  }
  const std::uint64_t lineBytes = LINE_LAYOUT_BYTES_PER_UNIT * static_cast<std::uint64_t>(longest + joinedUnits);
  if (lineBytes < LARGE_REQUEST_BYTES) return leavesMemoryReserve(textBytes);
  // One walk for both measures.
  const AddressSpace space = addressSpace();
  return space.largestFree >= lineBytes && leavesReserveOf(space.free, textBytes);
}

void reserveForScriptWindow(lua_State* L) {
  RECT area = {0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const std::size_t pixels = static_cast<std::size_t>(area.right - area.left) * (area.bottom - area.top);
  if (!leavesReserveAfterCollecting(L, std::max<std::size_t>(4 * pixels, LARGE_REQUEST_BYTES)))
    luaL_error(L, "%s", NOT_ENOUGH_MEMORY);
}
