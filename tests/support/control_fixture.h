// The document's control as tests drive it, whoever made it: its text,
// selection and modified flag, characters and keys sent straight to it. For
// the layers below the app, a window of the test's own holds the control.
#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Makes the window and the document's control once, unless a control
// exists. The window has the editor's menu and, as the main window does,
// passes the control's change reports on to the second cursor and the line
// index; it keeps the private requests it gets (requestsToWindow).
void ensureDocumentWindow();
// WM_USER requests the test window received (selector, value), oldest first.
std::vector<std::pair<WPARAM, LPARAM>>& requestsToWindow();

// Empties the text, clears the modified flag and forgets the modifier keys.
void clearText();
// Sets the document text and a selection, as if the user had typed it.
void setEditText(const std::wstring& text, int selectionStart = 0, int selectionEnd = 0);
std::wstring editText();
std::pair<DWORD, DWORD> editSelection();
// Whether the text changed since it was last opened, saved or emptied.
bool modified();
// Types characters into the text, through the control's subclass.
void typeText(const std::wstring& text);
// A key going down and up in the control, without any modifier.
void strikeKey(WPARAM key);
// Sets the keyboard state of one key without any message (a release that a
// modal loop swallowed).
void setKeyState(WPARAM key, bool down);

std::wstring windowText(HWND window);
// Dispatches whatever is queued for this thread's windows.
void pumpMessages();
// Removes a pending WM_QUIT (and says whether there was one).
bool takeQuitMessage();
