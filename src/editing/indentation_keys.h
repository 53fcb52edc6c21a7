// The editor's own Home, Enter and Tab, which the message loop takes away
// from the edit control and posts to the main window.
#pragma once
#include <windows.h>

#include <string_view>

// The UM_EDIT_KEY request: VK_RETURN, VK_HOME or VK_TAB; other keys do nothing.
void handleEditKey(LPARAM key);
// Smart Home: the caret to the first character of its line that is not a blank or tab.
void moveToIndentStart();
// Enter with follow indentation: a new undo step, the line break, the old
// line's leading blanks and tabs again, then what the script's onEnter asks.
void breakLineWithIndent();
// Tab and Shift+Tab: one level more or less on every line of a selection,
// or typed at the caret.
void handleTabKey();
// Types levels indentation levels, or erases -levels of them with Backspace.
void typeIndent(int levels);
// Puts text at the caret as the script's onEnter asks (not an undoable step of the control).
void insertAtCaret(std::wstring_view text);
