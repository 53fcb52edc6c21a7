// The editing behind the editor's own Home, Enter and Tab, which the message
// loop takes away from the edit control and posts to the main window.
#pragma once
#include <string_view>

// Smart Home: the caret to the first character of its line that is not a blank or tab.
void moveToIndentStart();
// Enter with follow indentation: a new undo step, the line break, the old
// line's leading blanks and tabs again, then what the script's onEnter asks
// (levels typed as typeIndent does).
void breakLineWithIndent(int tabSpaces);
// Types levels indentation levels, or erases -levels of them with Backspace:
// a level is tabSpaces blanks, or one tab when tabSpaces is 0.
void typeIndent(int levels, int tabSpaces);
// Puts text at the caret as the script's onEnter asks (not an undoable step of the control).
void insertAtCaret(std::wstring_view text);
