// The "edithandle" object: a script's view of a multi-line EDIT control (the
// document's editControl, or the text of an output window). It holds only
// the control's handle and reads and changes the control through its messages.
#pragma once
#include <windows.h>

#include <optional>
#include <string>

#include "lua.h"

// start of replaceInEdit: no position, the current selection is replaced.
constexpr int CURRENT_SELECTION = -2;

// Why a script's change of a control's text did not happen, as the script
// error says it; no value when it happened.
using EditRefusal = std::optional<std::string>;

// The one routine through which scripts change a control's text: replaces
// start..end (0, -1: everything; CURRENT_SELECTION: the selection) by text,
// optionally setting the previous selection again afterwards. On the
// document this is one undo step of its own and the second cursor and the
// status line follow. Runs on the UI thread whichever thread calls it.
// Refused, with nothing changed, when the text would grow beyond the
// control's limit or would replace characters the calling script run was
// handed unseen (unseen_characters.h).
EditRefusal replaceInEdit(HWND control, const wchar_t* text, int start, int end, bool keepSelection);

// Creates the "edithandle" metatable with its methods. Stack unchanged.
void registerEditHandle(lua_State* L);

// The control held by an edithandle or choicehandle at index; any other value
// raises an argument error.
HWND checkScriptControl(lua_State* L, int index);
// focus and close, shared by edit and choice handles: they act on the window
// that contains the control.
int luaFocusControlWindow(lua_State* L);
int luaCloseControlWindow(lua_State* L);
