#include "script_objects/script_windows.h"

#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/run_on_ui_thread.h"
#include "script_objects/control_handlers.h"
#include "script_objects/modeless_dialog_list.h"

namespace {

struct ModelessRequest {
  const wchar_t* templateName;
  DLGPROC procedure;
  const void* params;
  HWND window = nullptr;
};

// Keys the user typed ahead go where they were typed: the new window then
// takes neither the focus (which its dialog manager gives it at creation) nor
// the activation.
void createModeless(void* context) {
  ModelessRequest& request = *static_cast<ModelessRequest*>(context);
  const bool typedAhead = HIWORD(GetQueueStatus(QS_KEY)) != 0;
  HWND focus = GetFocus();
  request.window = CreateDialogParamW(GetModuleHandleW(nullptr), request.templateName, editorWindow(),
                                      request.procedure, reinterpret_cast<LPARAM>(request.params));
  if (!request.window) return;
  ShowWindow(request.window, typedAhead ? SW_SHOWNOACTIVATE : SW_SHOW);
  if (typedAhead) SetFocus(focus);
  addModelessDialog(request.window);
}

}  // namespace

HWND openModelessWindow(const wchar_t* templateName, DLGPROC procedure, const void* params) {
  ModelessRequest request{templateName, procedure, params};
  runOnUiThread(UiCall{createModeless, &request});
  return request.window ? GetDlgItem(request.window, IDC_SCRIPT_FIELD) : nullptr;
}

void closeScriptWindow(HWND window, ScriptWindowKind kind) {
  HWND control = GetDlgItem(window, IDC_SCRIPT_FIELD);
  // Handlers live in the Lua state, so asking and releasing them needs the
  // lock; a background script that closes the window lends it meanwhile.
  if (hasControlHandlers(control)) {
    ScriptLockHold hold;
    if (!raiseWindowClose(control, kind)) return;
    runProtected(scriptHost.state, [control](lua_State* L) { releaseControlHandlers(L, control); });
  }
  DestroyWindow(window);
  SetFocus(editControl);
}

void forgetScriptWindow(HWND window) { removeModelessDialog(window); }
