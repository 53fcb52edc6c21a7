// What the modeless script windows (output and choice windows) share: they
// are made on the UI thread, listed in the ModelessDialogList while open,
// and closed only once their onClose handler agrees.
#pragma once
#include <windows.h>

#include "script_objects/control_handlers.h"

// Creates the dialog templateName with params as its creation parameter, on
// the UI thread whichever thread asks, shows it and lists it. The handle of
// its control IDC_SCRIPT_FIELD, or null when the dialog could not be made.
HWND openModelessWindow(const wchar_t* templateName, DLGPROC procedure, const void* params);
// The Close command of a modeless window: asks onClose, then releases the
// control's handlers, destroys the window and gives the editor the focus.
void closeScriptWindow(HWND window, ScriptWindowKind kind);
// Called by the dialog procedures on WM_DESTROY.
void forgetScriptWindow(HWND window);
