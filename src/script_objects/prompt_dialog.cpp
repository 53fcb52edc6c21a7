#include "script_objects/prompt_dialog.h"

#include "editing/edit_control.h"
#include "editing/window_placement.h"
#include "resources/resource_ids.h"

namespace {

void initPrompt(HWND window, const PromptParams& params) {
  HWND entry = GetDlgItem(window, IDC_SCRIPT_FIELD);
  SendMessageW(entry, CB_RESETCONTENT, 0, 0);
  SetDlgItemTextW(window, IDC_SCRIPT_LABEL, params.label.c_str());
  SetWindowTextW(entry, params.defaultEntry.c_str());
  SetWindowTextW(window, params.title.c_str());
  fitToWorkArea(window);
  for (const std::wstring& item : params.history)
    SendMessageW(entry, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

std::wstring entryText(HWND window) { return controlText(GetDlgItem(window, IDC_SCRIPT_FIELD)); }

}  // namespace

std::optional<std::wstring> runPromptDialog(PromptParams& params) {
  // Drops an answer left by an earlier run with the same params.
  params.entry.reset();
  const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), L"PROMPT", editorWindow(),
                                         promptDialogProc, reinterpret_cast<LPARAM>(&params));
  // A dialog that fails to open returns 0 or -1, neither of which is IDOK, so it reads as a
  // cancel.
  if (answer != IDOK) return std::nullopt;
  return params.entry;
}

INT_PTR CALLBACK promptDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // WM_COMMAND does not carry the creation parameter, so the pointer is kept in the window for
      // OK.
      SetWindowLongPtrW(window, DWLP_USER, lParam);
      initPrompt(window, *reinterpret_cast<const PromptParams*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        reinterpret_cast<PromptParams*>(GetWindowLongPtrW(window, DWLP_USER))->entry = entryText(window);
        EndDialog(window, IDOK);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(window, IDCANCEL);
        return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}
