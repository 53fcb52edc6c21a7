// Files dropped on the main window from the desktop or a folder window.
#pragma once
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

// The full names a drop carries, in its order; the drop is released.
std::vector<std::wstring> takeDroppedFiles(HDROP drop);
// The first file is opened as File > Open opens it, after the question about
// unsaved changes, unless another window already has it, which then comes to
// the front; every further file opens in a new instance. Cancelling the
// question stops the whole drop.
void openDroppedFiles(const std::vector<std::wstring>& names);
// WM_DROPFILES.
void onDropFiles(HDROP drop);
