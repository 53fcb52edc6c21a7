// Where the editor's own windows go on the screen: whole inside the work
// area of their monitor, and the search and go-to-line dialogs clear of the
// text the user is looking at.
#pragma once
#include <windows.h>

// The window's rectangle moved (and, only when it is larger, cut) so that it
// lies inside the area.
RECT fitRectToArea(RECT window, const RECT& area);
// The window fitted to the area and, when it would cover any of avoid, moved
// just below avoid, or else just above it; when neither side has room, it
// goes to the side with more and covers as little as it can.
RECT placeClearOf(RECT window, const RECT& avoid, const RECT& area);

// The work area of the monitor that holds most of the window.
RECT workAreaOf(HWND window);
void fitToWorkArea(HWND window);
// Screen coordinates of the rows the control's selection covers, as far as
// they are in view, across the control's width; empty when none is.
RECT selectionRowsOnScreen(HWND control);
// Fits the dialog to its work area with the control's selection in view.
void keepClearOfSelection(HWND dialog, HWND control);
