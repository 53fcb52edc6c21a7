// Lua's string library (lstrlib.c) as it comes, built in its place with one
// change: a function that builds a long string (string.rep, gsub, format,
// upper, lower) stops midway once the user has interrupted the script,
// instead of running to its end inside one call.
#define lstrlib_c
#define LUA_LIB
#include "lua.h"

#include "lauxlib.h"
#include "script/script_hooks.h"

#define luaL_addlstring(B, s, l) (stopIfInterrupted((B)->L), luaL_addlstring(B, s, l))
#define luaL_prepbuffer(B) (stopIfInterrupted((B)->L), luaL_prepbuffer(B))

#include "lstrlib.c"
