#include "search/search_dialog.h"

#include <string>

#include "editing/edit_control.h"
#include "editing/window_placement.h"
#include "resources/messages.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "search/search_settings.h"
#include "search/text_regex.h"

namespace {

void fillCombo(HWND dialog, int id, const std::optional<std::wstring>& text,
               const StringList& history) {
  SetDlgItemTextW(dialog, id, text ? text->c_str() : L"");
  for (const std::wstring& item : history.items)
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

// A text already in the history keeps its place; only a new one goes in at the front, so no entry
// appears twice.
void remember(StringList& history, const std::wstring& text) {
  if (!containsString(history, text)) insertString(history, 0, text);
}

void initialise(HWND dialog, int mode) {
  const bool replacing = mode == SEARCH_MODE_REPLACE;
  SetWindowTextW(dialog, replacing ? TITLE_SEARCH_AND_REPLACE : TITLE_FIND);
  SetDlgItemTextW(dialog, IDOK, replacing ? BUTTON_REPLACE_ALL : BUTTON_FIND);
  EnableWindow(GetDlgItem(dialog, IDC_REPLACE_TEXT), replacing);
  fillCombo(dialog, IDC_SEARCH_TEXT, searchSettings.searchText, searchSettings.searchHistory);
  fillCombo(dialog, IDC_REPLACE_TEXT, searchSettings.replaceText, searchSettings.replaceHistory);
  CheckDlgButton(dialog, IDC_CASE_SENSITIVE, searchSettings.caseSensitive ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dialog, IDC_USE_REGEX, searchSettings.useRegex ? BST_CHECKED : BST_UNCHECKED);
  // Clear of the match a Find next may just have selected.
  keepClearOfSelection(dialog, editControl);
}

// False when the dialog must stay open.
bool confirm(HWND dialog) {
  const bool replacing = IsWindowEnabled(GetDlgItem(dialog, IDC_REPLACE_TEXT));
  // The boxes are kept even when the pattern is then refused.
  searchSettings.caseSensitive = IsDlgButtonChecked(dialog, IDC_CASE_SENSITIVE) == BST_CHECKED;
  searchSettings.useRegex = IsDlgButtonChecked(dialog, IDC_USE_REGEX) == BST_CHECKED;
  searchSettings.searchText = controlText(GetDlgItem(dialog, IDC_SEARCH_TEXT));
  // searchText is set before this check, so it can be dereferenced here, and a refused pattern is
  // shown again when the dialog is next opened. It reaches the history only once accepted.
  if (searchSettings.useRegex && !isValidRegex(*searchSettings.searchText)) {
    MessageBoxW(dialog, REGEX_SYNTAX_ERROR, CAPTION_ERROR, MB_ICONWARNING);
    SetFocus(GetDlgItem(dialog, IDC_SEARCH_TEXT));
    return false;
  }
  remember(searchSettings.searchHistory, *searchSettings.searchText);
  if (replacing) {
    searchSettings.replaceText = controlText(GetDlgItem(dialog, IDC_REPLACE_TEXT));
    remember(searchSettings.replaceHistory, *searchSettings.replaceText);
    // SendMessageW returns only when the request has been handled, so the settings must be
    // complete by now, and the dialog is still open meanwhile.
    SendMessageW(editorWindow(), WM_USER, UM_REPLACE_ALL, 0);
  } else {
    SendMessageW(editorWindow(), WM_COMMAND, CMD_FIND_NEXT, 0);
  }
  return true;
}

}  // namespace

void showSearchDialog(int mode) {
  DialogBoxParamW(GetModuleHandleW(nullptr), L"sr", editorWindow(), searchDialogProc, mode);
}

INT_PTR CALLBACK searchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      initialise(dialog, static_cast<int>(lParam));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          if (confirm(dialog)) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
      }
      break;
  }
  // FALSE leaves the message to the dialog manager's default handling.
  return FALSE;
}
