// Files dropped on the main window from the desktop or a folder window.
#pragma once
#include <windows.h>
#include <shellapi.h>

// WM_DROPFILES: the first file is opened as File > Open opens it, after the
// question about unsaved changes, unless another window already has it, which
// then comes to the front; every further file opens in a new instance. More
// than a few new instances are asked for first. Cancel to the save question or
// No to the many windows stops the whole drop. Folders are left out. The drop
// is released.
void onDropFiles(HDROP drop);
