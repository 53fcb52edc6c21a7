// Address space that scripts cannot take (editing/window_memory.h): a
// script's large texts and its own large blocks are refused, as "not enough
// memory", while taking them would leave less than MEMORY_RESERVE_BYTES of
// the address space free.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "editing/window_memory.h"
#include "lua.h"

// Lua's allocator with the reserve kept: a block of LARGE_REQUEST_BYTES or
// more that would take from it is not given, which Lua reports as its
// memory error.
void* reservingScriptAlloc(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
// A script text of length bytes on its way into a window, which holds it as
// UTF-16 beside the conversion: raises Lua's memory error where it would
// take from the reserve even after a full collection of the script's garbage.
void reserveForScriptText(lua_State* L, std::size_t length);
// The same for a window a script opens: under Wine each holds an image of
// itself as large as it may grow, the work area.
void reserveForScriptWindow(lua_State* L);
