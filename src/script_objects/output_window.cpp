#include "script_objects/output_window.h"

#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/text_replacement.h"
#include "editing/window_placement.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "script/run_on_ui_thread.h"
#include "script_objects/script_windows.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A script failing on every key would open a window per key, and a few
// thousand windows stall the editor. Past this many, later errors go to the
// end of the newest one, which keeps its last ERROR_TEXT_KEPT characters.
constexpr size_t MOST_ERROR_WINDOWS = 10;
constexpr int ERROR_TEXT_KEPT = 65536;

std::vector<HWND> errorWindows;  // open "Script error" windows, oldest first; UI thread only

// The oldest lines go whole, so the text still starts with an error's line.
void dropOldestLines(HWND field) {
  const int excess = GetWindowTextLengthW(field) - ERROR_TEXT_KEPT;
  if (excess <= 0) return;
  const LRESULT line = SendMessageW(field, EM_LINEFROMCHAR, excess, 0);
  LRESULT cut = SendMessageW(field, EM_LINEINDEX, line + 1, 0);
  if (cut < excess) cut = excess;
  replaceRange(field, 0, static_cast<int>(cut), L"");
}

void appendError(HWND window, const wchar_t* text) {
  HWND field = GetDlgItem(window, IDC_SCRIPT_FIELD);
  const int end = GetWindowTextLengthW(field);
  replaceRange(field, end, end, std::wstring(L"\r\n\r\n") + text);
  dropOldestLines(field);
  const int last = GetWindowTextLengthW(field);
  selectRange(field, last, last);
  SendMessageW(field, EM_SCROLLCARET, 0, 0);
}

INT_PTR CALLBACK errorDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) std::erase(errorWindows, window);
  return outputDialogProc(window, message, wParam, lParam);
}

struct ErrorReport {
  const wchar_t* text;
  HWND field = nullptr;
};

void showError(void* context) {
  ErrorReport& report = *static_cast<ErrorReport*>(context);
  if (errorWindows.size() >= MOST_ERROR_WINDOWS) {
    appendError(errorWindows.back(), report.text);
    report.field = GetDlgItem(errorWindows.back(), IDC_SCRIPT_FIELD);
    return;
  }
  const OutputWindowParams params{SCRIPT_ERROR_LABEL, report.text, CAPTION_SCRIPT_ERROR};
  report.field = openModelessWindow(L"SCRIPTERROR", errorDialogProc, &params);
  if (report.field) errorWindows.push_back(GetParent(report.field));
}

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
  // May live on this stack frame because WM_INITDIALOG is handled before the dialog creation call
  // returns.
  const OutputWindowParams params{label, text, title};
  return openModelessWindow(L"OUTPUT", outputDialogProc, &params);
}

HWND openScriptErrorWindow(const wchar_t* text) {
  ErrorReport report{text};
  runOnUiThread(UiCall{showError, &report});
  return report.field;
}

INT_PTR CALLBACK outputDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initOutputWindow(window, *reinterpret_cast<const OutputWindowParams*>(lParam));
      return TRUE;
    case WM_COMMAND:
      // The default dialog procedure turns WM_CLOSE into IDCANCEL, so the close box arrives here
      // too.
      if (LOWORD(wParam) != IDCANCEL) return FALSE;
      closeScriptWindow(window, ScriptWindowKind::OUTPUT);
      return TRUE;
    // Unlisting here covers destruction by any route, not just the Close command.
    case WM_DESTROY:
      forgetScriptWindow(window);
      return FALSE;
  }
  return FALSE;
}
