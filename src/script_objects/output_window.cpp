#include "script_objects/output_window.h"

#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/window_placement.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "script_objects/script_windows.h"

namespace {

void initOutputWindow(HWND window, const OutputWindowParams& params) {
  HWND text = GetDlgItem(window, IDC_SCRIPT_FIELD);
  SetDlgItemTextW(window, IDC_SCRIPT_LABEL, params.label);
  SendMessageW(text, EM_SETLIMITTEXT, EDIT_TEXT_LIMIT, 0);
  SetWindowTextW(text, params.text);
  SetWindowTextW(window, params.title);
  fitToWorkArea(window);
  SendMessageW(text, WM_SETFONT, SendMessageW(editControl, WM_GETFONT, 0, 0), TRUE);
  applyTabStops(text, documentState.tabSpaces);
}

}  // namespace

HWND openOutputWindow(const wchar_t* label, const wchar_t* text, const wchar_t* title) {
  const OutputWindowParams params{label, text, title};
  return openModelessWindow(L"OUTPUT", outputDialogProc, &params);
}

HWND openScriptErrorWindow(const wchar_t* text) {
  const OutputWindowParams params{SCRIPT_ERROR_LABEL, text, CAPTION_SCRIPT_ERROR};
  return openModelessWindow(L"SCRIPTERROR", outputDialogProc, &params);
}

INT_PTR CALLBACK outputDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initOutputWindow(window, *reinterpret_cast<const OutputWindowParams*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      closeScriptWindow(window, ScriptWindowKind::OUTPUT);
      return TRUE;
    case WM_DESTROY:
      forgetScriptWindow(window);
      return FALSE;
  }
  return FALSE;
}
