#include "script_objects/choice_window.h"

#include "editing/edit_control.h"
#include "editing/window_placement.h"
#include "resources/resource_ids.h"
#include "script_objects/control_handlers.h"
#include "script_objects/script_windows.h"
#include "resources/messages.h"

namespace {

// A modal window keeps its parameters (where its result goes) in DWLP_USER;
// a modeless one keeps nothing there. Each window knows its own kind, so a
// modal window opened while another one waits does not confuse the two.
ChoiceWindowParams* modalParams(HWND window) {
  return reinterpret_cast<ChoiceWindowParams*>(GetWindowLongPtrW(window, DWLP_USER));
}

void initChoiceWindow(HWND window, ChoiceWindowParams& params) {
  SetDlgItemTextW(window, IDC_SCRIPT_LABEL, params.prompt);
  SetWindowTextW(window, params.title);
  fitToWorkArea(window);
  if (params.modal) {
    SetWindowLongPtrW(window, DWLP_USER, reinterpret_cast<LONG_PTR>(&params));
  } else {
    // Still the default button, so Enter keeps choosing.
    ShowWindow(GetDlgItem(window, IDOK), SW_HIDE);
    SetDlgItemTextW(window, IDCANCEL, BUTTON_CLOSE);
  }
  HWND list = GetDlgItem(window, IDC_SCRIPT_FIELD);
  for (const std::wstring& item : *params.items)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  // The first item is the one Enter takes and the first Down leaves.
  SendMessageW(list, LB_SETCURSEL, 0, 0);
}

std::optional<ChoiceResult> selectedItem(HWND list) {
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  if (index == LB_ERR) return std::nullopt;
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, index, 0);
  // An empty item is still a choice and gives a result with empty text; only LB_ERR means there is
  // none.
  if (length == LB_ERR) return std::nullopt;
  std::wstring text(length + 1, L'\0');
  const LRESULT copied = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : copied);
  return ChoiceResult{static_cast<int>(index), std::move(text)};
}

void choose(HWND window) {
  HWND list = GetDlgItem(window, IDC_SCRIPT_FIELD);
  std::optional<ChoiceResult> chosen = selectedItem(list);
  // With nothing selected the window simply stays open.
  if (!chosen) return;
  if (ChoiceWindowParams* params = modalParams(window)) {
    // Stored before EndDialog, as runModalChoiceWindow reads the result once the dialog has ended
    // with IDOK.
    params->result = std::move(chosen);
    EndDialog(window, IDOK);
    return;
  }
  // The index passed on is the list's own, counted from 0, and the text is a copy that does not
  // depend on the item staying in the list.
  const bool toEditor = raiseChoiceAction(list, chosen->index, chosen->text.c_str());
  SetFocus(toEditor ? editControl : list);
}

void cancel(HWND window) {
  // EndDialog is for modal dialogs only, so a modeless window takes the other way.
  if (modalParams(window))
    EndDialog(window, IDCANCEL);
  else
    closeScriptWindow(window, ScriptWindowKind::CHOICE);
}

}  // namespace

std::optional<ChoiceResult> runModalChoiceWindow(const wchar_t* prompt,
                                                 const std::vector<std::wstring>& items,
                                                 const wchar_t* title) {
  ChoiceWindowParams params{prompt, &items, title, true, std::nullopt};
  const INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), L"CHOICE", editorWindow(),
                                         choiceDialogProc, reinterpret_cast<LPARAM>(&params));
  // A dialog that could not be created answers -1 and counts as cancelled.
  if (answer != IDOK) return std::nullopt;
  return std::move(params.result);
}

HWND openChoiceWindow(const wchar_t* prompt, const std::vector<std::wstring>& items,
                      const wchar_t* title) {
  ChoiceWindowParams params{prompt, &items, title, false, std::nullopt};
  return openModelessWindow(L"CHOICE", choiceDialogProc, &params);
}

INT_PTR CALLBACK choiceDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initChoiceWindow(window, *reinterpret_cast<ChoiceWindowParams*>(lParam));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        choose(window);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        cancel(window);
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      // DWLP_USER can still be read during WM_DESTROY, so this reaches a modeless window however
      // it came to be destroyed.
      if (!modalParams(window)) forgetScriptWindow(window);
      return FALSE;
  }
  return FALSE;
}
