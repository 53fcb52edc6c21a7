/*
 * Runs the modal dialog that asks for a line number and sends the main window the zero-based line
 * to go to. The dialog procedure fills the label and field when the dialog opens and passes OK to
 * accept, which has goToLineTarget turn the input into a line. The caret's line and the line count
 * are read from the control again at that moment.
 */
#include "editing/go_to_line.h"

#include <cwchar>

#include "editing/edit_control.h"
#include "editing/window_placement.h"
#include "resources/messages.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"

namespace {

constexpr int FIELD_UNITS = 48;

int lineCount() { return rowCount(editControl); }

int caretLine() { return rowOf(editControl, -1); }

void initialise(HWND dialog) {
  wchar_t text[64];
  swprintf(text, 64, L"Go to &line (max. %d : )", lineCount());
  SetDlgItemTextW(dialog, IDC_GOLINE_LABEL, text);
  swprintf(text, 64, L"%u", static_cast<unsigned>(caretLine() + 1));
  SetDlgItemTextW(dialog, IDC_GOLINE_NUMBER, text);
  keepClearOfSelection(dialog, editControl);
}

void accept(HWND dialog) {
  wchar_t input[FIELD_UNITS + 1] = {};
  GetDlgItemTextW(dialog, IDC_GOLINE_NUMBER, input, FIELD_UNITS + 1);
  std::optional<int> target = goToLineTarget(input, caretLine(), lineCount());
  // A refused number leaves the dialog open with the input still in the field.
  if (!target) {
    MessageBoxW(dialog, LINE_OUT_OF_RANGE, CAPTION_ERROR, MB_ICONWARNING);
    return;
  }
  SendMessageW(editorWindow(), WM_USER, UM_GOTO_LINE, *target);
  EndDialog(dialog, IDOK);
}

}  // namespace

std::optional<int> goToLineTarget(const wchar_t* input, int caretLine, int lineCount) {
  // 64-bit, so a huge number or offset cannot wrap into range.
  const long long n = std::wcstol(input, nullptr, 10);
  const bool relative = input[0] == L'+' || input[0] == L'-';
  const long long target = relative ? caretLine + n : n - 1;
  // Empty input reads as 0, so its target is -1 and is refused here.
  if (target < 0 || target >= lineCount) return std::nullopt;
  return static_cast<int>(target);
}

INT_PTR CALLBACK goToLineDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {
        accept(dialog);
        return TRUE;
      }
      if (LOWORD(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
  }
  return FALSE;
}

void showGoToLineDialog() {
  DialogBoxParamW(GetModuleHandleW(nullptr), L"goline", editorWindow(), goToLineDialogProc, 0);
}
