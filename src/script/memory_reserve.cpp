#include "script/memory_reserve.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "lauxlib.h"
#include "resources/messages.h"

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
  measureFreeSpaceAfresh();
  return leavesMemoryReserve(bytes);
}

}  // namespace

void reserveForScriptText(lua_State* L, std::size_t length) {
  // The UTF-16 conversion and the window's own copy, two bytes a unit each.
  if (!leavesReserveAfterCollecting(L, 4 * length)) luaL_error(L, "%s", NOT_ENOUGH_MEMORY);
}

void reserveForScriptWindow(lua_State* L) {
  RECT area = {0, 0, 1024, 768};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  const std::size_t pixels = static_cast<std::size_t>(area.right - area.left) * (area.bottom - area.top);
  if (!leavesReserveAfterCollecting(L, std::max<std::size_t>(4 * pixels, LARGE_REQUEST_BYTES)))
    luaL_error(L, "%s", NOT_ENOUGH_MEMORY);
}
