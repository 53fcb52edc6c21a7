// The global functions through which scripts talk to the user and the system.
#pragma once
#include "lua.h"

// alert, confirm, prompt, output, choice, saveDialog, openDialog and sleep,
// registered in that order (executeInBackground comes right after them).
void registerDialogFunctions(lua_State* L);
// beep, playSound, setClipboardText and getClipboardText, in that order.
void registerSystemFunctions(lua_State* L);
