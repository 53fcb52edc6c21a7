#include "script/ui_thread_call.h"

#include "app/editor_state.h"

void runOnUiThread(const UiCall& call) {
  SentUiCall sent(call);
  SendMessageW(editor.mainWindow, WM_USER, UM_CALL, reinterpret_cast<LPARAM>(&call));
}
