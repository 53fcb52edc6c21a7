// executeInBackground: a Lua function run on a thread other than the UI
// thread, under scriptLock, once the script that asked for it has returned.
#pragma once
#include "lua.h"

// The global function executeInBackground(f): anchors f, queues the run
// for one of the run threads and returns no values; a non-function is the
// "function" argument error.
int luaExecuteInBackground(lua_State* L);
