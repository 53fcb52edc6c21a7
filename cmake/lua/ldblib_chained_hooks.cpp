// Lua's debug library (ldblib.c) as it comes, built in its place with one
// change: the hook it sets, reads and clears is the script's own, kept
// behind the editor's, which no script can remove (src/script/script_hooks.h).
#define ldblib_c
#define LUA_LIB
#include "lua.h"
#include "script/script_hooks.h"

#define lua_sethook setScriptHook
#define lua_gethook scriptHookOf
#define lua_gethookmask scriptHookMaskOf
#define lua_gethookcount scriptHookCountOf

#include "ldblib.c"
