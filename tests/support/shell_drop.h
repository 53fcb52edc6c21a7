// Files dropped on the editor's window as the shell drops them there.
#pragma once
#include <string>
#include <vector>

// Posts WM_DROPFILES with a movable global block of these names, made in this
// process as the shell makes it, and dispatches it; the window's handler
// releases the block.
void dropOnMainWindow(const std::vector<std::wstring>& names);
