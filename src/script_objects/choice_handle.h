// The "choicehandle" object: a script's view of a modeless choice window's
// list. It holds only the list control's handle.
#pragma once
#include "lua.h"

// Creates the "choicehandle" metatable with its methods. Stack unchanged.
void registerChoiceHandle(lua_State* L);
