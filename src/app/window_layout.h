// Where the main window's two children go.
#pragma once
#include <windows.h>

struct ChildLayout {
  RECT edit;
  RECT status;
};

// The text above the status line, inside a margin, for a client area of this
// size on a screen of this DPI; the status line is tall enough for a line of
// text statusTextHeight pixels high.
ChildLayout childLayout(int width, int height, int dpi, int statusTextHeight);
// The layout for the main window's client area now.
ChildLayout currentChildLayout();
