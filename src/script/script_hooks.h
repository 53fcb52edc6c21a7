// The hook every script runs under (script_activity.h), which no script can
// take away: the Lua build's debug library sets, reads and clears hooks
// through the functions here instead of Lua's own (cmake/lua), and they put
// a script's hook behind ours, with the events and the count it asked for,
// while debug.gethook sees only the script's. The Lua build also gives our
// hook the last word where Lua holds hooks back (inside a hook, a __gc
// metamethod, an error handler run from a hook) once the user has
// interrupted the script, and lets its string functions stop midway.
#pragma once
#include "lua.h"

// Installs our hook on a state, alone; threads made from it inherit it.
void installChainedHook(lua_State* L);
// The debug library's lua_sethook, lua_gethook, lua_gethookmask, lua_gethookcount.
void setScriptHook(lua_State* L, lua_Hook hook, int mask, int count);
lua_Hook scriptHookOf(lua_State* L);
int scriptHookMaskOf(lua_State* L);
int scriptHookCountOf(lua_State* L);
// An interruption: the script's own hook on L goes with the script, and ours
// runs at every instruction from now on.
void hookEveryInstruction(lua_State* L);

// Whether this thread's script work was interrupted; cheap when none is.
bool scriptMustStop();
// Raises the interruption in L when scriptMustStop (long native loops call it).
void stopIfInterrupted(lua_State* L);
