/*
 * Sends a call to the main window and waits for it.
 */
#include "script/ui_thread_call.h"

#include "app/editor_state.h"
#include "script/script_lock.h"

void runOnUiThread(const UiCall& call) {
  ScriptLockLent lent;
  SendMessageW(editor.mainWindow, WM_USER, UM_CALL, reinterpret_cast<LPARAM>(&call));
}
