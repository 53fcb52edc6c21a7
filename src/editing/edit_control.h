// The one multi-line EDIT control that holds the document.
#pragma once
#include <windows.h>

#include <string>

constexpr int EDIT_TEXT_LIMIT = 0x4000000;

// The document's control, a child of the main window; replaced when line
// wrap is switched.
extern HWND editControl;
// The top-level window the control sits in: the owner of the editor's boxes
// and dialogs (none before the control exists).
HWND editorWindow();

// Creates the control in its place in the main window.
HWND createEditControl();
LRESULT CALLBACK editControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A copy of a control's whole text.
std::wstring controlText(HWND control);
// Applies the tab stop that matches tabSpaces.
void applyTabStops(HWND edit);
// The wrap toggle: flips the option and swaps in a new control, keeping text,
// selection and the modified flag.
void recreateEditControl();
