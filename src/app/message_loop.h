// The program's single message loop, split so each message's routing can be fed directly.
#pragma once
#include <windows.h>

// Routes one message the way the loop does: modifier tracking, Ctrl+Tab,
// the diverted editing keys, accelerators, modeless dialogs, then dispatch.
void processMessage(MSG& message);
// Runs until WM_QUIT and returns its wParam.
int runMessageLoop();
// Activates the next (+1) or previous (-1) window of the modeless list and the main window.
void cycleWindows(int direction);
