// Lua's protected calls (ldo.c) as they come, built in its place with one
// change: a native function that runs out of memory (std::bad_alloc) ends in
// Lua's own memory error, "not enough memory", as Lua's allocations do,
// rather than in an error without a message.
#define ldo_c
#define LUA_CORE
#include "lua.h"

#include <new>

#undef LUAI_TRY
#define LUAI_TRY(L, c, a)                             \
  try {                                               \
    a                                                 \
  } catch (const std::bad_alloc&) {                   \
    if ((c)->status == 0) (c)->status = LUA_ERRMEM;   \
  } catch (...) {                                     \
    if ((c)->status == 0) (c)->status = -1;           \
  }

#include "ldo.c"
