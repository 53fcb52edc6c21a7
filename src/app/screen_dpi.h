// Dots per inch of the screen a window is on, and sizes that follow them.
#pragma once
#include <windows.h>

#include <optional>

// Pixel sizes in the code are given for this DPI.
constexpr int BASE_DPI = 96;

// A size given at BASE_DPI, at this DPI.
int scaleForDpi(int pixels, int dpi);
// The window's DPI: its monitor's where the system tells it (Windows 8.1 and
// later), else the system's.
int windowDpi(HWND window);
// The font the system gives status lines (the user's choice in the display
// settings), sized for this DPI.
LOGFONTW statusFontForDpi(int dpi);

// The window's place at another DPI: the same top left corner, its size scaled.
RECT scaledPlace(const RECT& place, int oldDpi, int newDpi);
// The place a DPI change suggests (WM_DPICHANGED's lParam), when it is one:
// readable memory of this process holding a rectangle on a monitor, of about
// the window's size scaled to the new DPI. Any process can send the message,
// so lParam is read only once it is known to point to readable memory.
std::optional<RECT> suggestedPlace(LPARAM lParam, const RECT& current, int oldDpi, int newDpi);
