// Lua's virtual machine (lvm.c) as it comes, built in its place with one
// change: once the user has interrupted a script, its count hook also runs
// where Lua holds hooks back (inside a hook, in a __gc metamethod, in an
// error handler run from a hook), so no script code goes on anywhere.
#define lvm_c
#define LUA_CORE
#include "lua.h"

#include "ldo.h"
#include "lstate.h"
#include "script/script_hooks.h"

static void callHookUnlessHeldBack(lua_State* L, int event, int line) {
  if (event != LUA_HOOKCOUNT || L->allowhook || !scriptMustStop()) {
    luaD_callhook(L, event, line);
    return;
  }
  L->allowhook = 1;
  luaD_callhook(L, event, line);  // raises the interruption
  L->allowhook = 0;
}

#define luaD_callhook callHookUnlessHeldBack

#include "lvm.c"
