// The global functions scripts call by name: talking to the user, pauses,
// sounds, the clipboard, background runs and the type of a value.
#pragma once
#include "lua.h"

// alert, confirm, prompt, output, choice, saveDialog, openDialog, sleep,
// executeInBackground, beep, playSound, setClipboardText, getClipboardText
// and type (which also names the object kinds).
void registerGlobalFunctions(lua_State* L);
