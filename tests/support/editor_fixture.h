// Runs the real editor start-up inside the test process, once, and resets
// the document between tests.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Starts the editor the first time it is called; later calls do nothing.
// The script windows start-up opened are closed again (their titles kept).
void ensureEditorStarted();
std::vector<std::wstring>& startupScriptWindowTitles();
// Closes every open modeless script window through its Close command.
void closeScriptWindows();
// Empties the document, clears the modified flag and the path.
void resetDocument();
// Sets the document text and a selection, as if the user had typed it.
void setEditText(const std::wstring& text, int selectionStart = 0, int selectionEnd = 0);
std::wstring editText();
// Whether the text changed since it was last opened, saved or emptied.
bool modified();
// Sends a menu command to the main window, as choosing its item does.
void command(int id);
// Where a child window sits in the main window's client area.
RECT childRect(HWND child);
// Dispatches whatever is queued for this thread's windows.
void pumpMessages();
// Feeds one message through the main loop's routing.
void feedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam = 0);
std::wstring windowText(HWND window);
std::pair<DWORD, DWORD> editSelection();
// Types characters into the text as WM_CHAR messages through the loop's routing.
void typeText(const std::wstring& text);
// A key press and release through the loop's routing, with the modifiers held.
void pressKey(HWND window, WPARAM key, int modifiers = 0);
// A modifier key going down or up: the keyboard state and the message.
void feedModifier(HWND window, WPARAM key, bool down);
// Sets the keyboard state of one key without any message (a release that a
// modal loop swallowed).
void setKeyState(WPARAM key, bool down);
// Removes a pending WM_QUIT (and says whether there was one).
bool takeQuitMessage();
