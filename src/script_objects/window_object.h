// The global `window`: the editor window and its document as scripts see them.
#pragma once
#include <windows.h>

#include "lua.h"

// Builds `window` with its plain fields menubar, edit and hwnd and its
// property metatable, and stores it as the global. Registered with
// scriptLock held, after the "edithandle" and "menuhandle" kinds exist.
void registerWindowObject(lua_State* L);
int windowIndex(lua_State* L);
int windowNewIndex(lua_State* L);
// Points the edit object made at start-up (window.edit, and every copy a
// script kept of it) at a re-created edit control, so that scripts' edits keep
// reaching the document. Called on the UI thread by the Auto line wrap toggle.
void followEditControl(HWND control);
