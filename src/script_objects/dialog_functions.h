// The global functions that ask the user something or open a script window.
// They are called from scripts, with scriptLock held, on any thread; a dialog
// runs on the script's thread, which lends the lock while the user answers.
#pragma once
#include "lua.h"

int luaAlert(lua_State* L);
int luaConfirm(lua_State* L);
int luaPrompt(lua_State* L);
int luaOutput(lua_State* L);
int luaChoice(lua_State* L);
int luaSaveDialog(lua_State* L);
int luaOpenDialog(lua_State* L);
