// Script handlers kept on a control of a script window (onClose, onAction):
// each is a HandlerRef record, anchored under its own address, whose address
// the control keeps in the window property of the handler's name.
#pragma once
#include <windows.h>

#include "lua.h"

enum class ScriptWindowKind { OUTPUT, CHOICE };

constexpr wchar_t ON_CLOSE[] = L"onClose";
constexpr wchar_t ON_ACTION[] = L"onAction";

// Stores the value at index as the control's handler of that name: a function
// sets it, nil clears it, anything else raises the "function" argument error
// before anything changes. Nothing is kept for a control that is gone.
void setControlHandler(lua_State* L, HWND control, const wchar_t* name, int index);
// +1: the handler, or nil.
void pushControlHandler(lua_State* L, HWND control, const wchar_t* name);
bool hasControlHandlers(HWND control);
// Releases every handler of the control (its window is about to go).
void releaseControlHandlers(lua_State* L, HWND control);

// A script window asked to close; control is its edit control (OUTPUT) or list
// box (CHOICE), whose onClose handler is called with the control's object.
// True: close it.
bool raiseWindowClose(HWND control, ScriptWindowKind kind);
// A choice window's item confirmed: the list box's onAction handler is
// called with the item's text and number. True: give the focus back to the editor.
bool raiseChoiceAction(HWND listBox, int index, const wchar_t* text);
