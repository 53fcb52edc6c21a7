// Running a procedure on the UI thread, which owns every window.
#pragma once
#include "app/ui_call.h"

// Sends the main window UM_CALL with the call: on the UI thread it runs at
// once; from another thread the caller waits until the UI thread has run it.
void runOnUiThread(const UiCall& call);
