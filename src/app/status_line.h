// The status line under the text and the window title.
#pragma once
#include <windows.h>
#include <string>

// Text the status line shows for a selection s..e, given the line and column
// (zero-based) of both ends and the text length.
std::wstring formatStatusText(int startLine, int startColumn, int endLine, int endColumn,
                              int selectionEnd, int textLength, bool hasSelection);
int statusPercentage(int selectionEnd, int textLength);

void updateStatusLine();
// Keys in the document's control: a key going down ends the status line's
// one read and, unless it is a modifier, makes its caret position stale; a
// key coming up shows a stale position again (while the line is shown).
void statusKeyPressed(WPARAM key);
void statusKeyReleased(WPARAM key);
LRESULT CALLBACK statusLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Title text for a path: its shown name and " - Welo".
std::wstring titleForPath(const wchar_t* path);
// Sets currentPath and the title. nullptr means an untitled document.
void setDocumentPath(const wchar_t* path);
// The window's part when the document takes a path (nullptr: untitled): the
// title, and the file among the recent ones.
void showDocumentPath(const wchar_t* path);
