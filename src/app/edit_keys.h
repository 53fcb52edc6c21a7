// The editor's own Home, Enter and Tab, which the message loop takes away
// from the edit control and posts to the main window.
#pragma once
#include <windows.h>

// The UM_EDIT_KEY request: VK_RETURN, VK_HOME or VK_TAB; other keys do nothing.
void handleEditKey(LPARAM key);
