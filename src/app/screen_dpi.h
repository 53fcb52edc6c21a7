// Dots per inch of the screen a window is on, and sizes that follow them.
#pragma once
#include <windows.h>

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
