#include "editing/edit_control.h"

#include <string>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "app/window_layout.h"
#include "document/document_state.h"
#include "editing/line_index.h"
#include "editing/undo_history.h"
#include "resources/menu_popups.h"
#include "resources/resource_ids.h"
#include "script/editor_events.h"
#include "script/window_object.h"

std::wstring controlText(HWND control) {
  std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

void applyTabStops(HWND edit) {
  int stop = documentState.tabSpaces == 0 ? 16 : 4 * documentState.tabSpaces;
  SendMessageW(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

HWND editControl = nullptr;

HWND editorWindow() { return editControl ? GetAncestor(editControl, GA_ROOT) : nullptr; }

namespace {
WNDPROC editPreviousProc = nullptr;
}  // namespace

HWND createEditControl() {
  const RECT place = currentChildLayout().edit;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!documentState.option(OPTION_AUTO_LINE_WRAP)) style |= ES_AUTOHSCROLL;
  HWND edit = CreateWindowExW(0, L"EDIT", L"", style, place.left, place.top, place.right - place.left,
                              place.bottom - place.top, editor.mainWindow,
                              reinterpret_cast<HMENU>(IDC_EDIT_CONTROL), editor.instance, nullptr);
  editPreviousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editControlProc)));
  SendMessageW(edit, EM_LIMITTEXT, EDIT_TEXT_LIMIT, 0);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(editor.editorFont), TRUE);
  applyTabStops(edit);
  return edit;
}

namespace {

bool isModifierKey(WPARAM key) { return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU; }

void onKeyRelease(WPARAM key) {
  if (documentState.option(OPTION_SHOW_STATUS_BAR) &&
      (editor.cachedCaretLine < 0 || editor.cachedCaretColumn < 0))
    updateStatusLine();
  if (key == VK_UP || key == VK_DOWN) {
    raiseUpDown(key == VK_UP ? editor.modifierKeys | 0x20 : editor.modifierKeys);
    endUndoStep();  // moving to another line ends the undo step
  }
}

// Opened from the keyboard (the menu key, Shift+F10) the menu appears at the
// caret, where the user works; from the mouse, at the pointer.
void showEditMenu(HWND edit, LPARAM position) {
  POINT at;
  if (position == -1) {
    GetCaretPos(&at);
    ClientToScreen(edit, &at);
  } else {
    GetCursorPos(&at);
  }
  HMENU editMenu = popupHolding(GetMenu(editor.mainWindow), CMD_UNDO);
  TrackPopupMenu(editMenu, 0, at.x, at.y, 0, editor.mainWindow, nullptr);
}

}  // namespace

LRESULT CALLBACK editControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
      editor.statusReadCount = 0;
      if (!isModifierKey(wParam)) editor.cachedCaretLine = editor.cachedCaretColumn = -1;
      if (wParam == VK_DELETE) noteEdit(1);
      break;
    case WM_KEYUP:
      onKeyRelease(wParam);
      break;
    case WM_CHAR:
    case WM_CUT:
    case WM_PASTE:
      noteEdit(0);
      break;
    case WM_CONTEXTMENU:
      showEditMenu(window, lParam);
      return 1;
    case WM_SETTEXT:
      // The one change a multi-line control does not report with EN_CHANGE.
      forgetDocumentLines();
      break;
  }
  return CallWindowProcW(editPreviousProc, window, message, wParam, lParam);
}

void recreateEditControl() {
  documentState.options ^= OPTION_AUTO_LINE_WRAP;
  HWND old = editControl;
  DWORD start = 0, end = 0;
  SendMessageW(old, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const std::wstring text = controlText(old);
  BOOL modified = static_cast<BOOL>(SendMessageW(old, EM_GETMODIFY, 0, 0));
  ShowWindow(old, SW_HIDE);
  DestroyWindow(old);

  HWND edit = createEditControl();
  editControl = edit;
  followEditControl(edit);
  SetWindowTextW(edit, text.c_str());
  SendMessageW(edit, EM_SETMODIFY, modified, 0);
  SendMessageW(edit, EM_SETSEL, start, end);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
  SetFocus(edit);

  HMENU format = popupHolding(GetMenu(editor.mainWindow), CMD_AUTO_LINE_WRAP);
  CheckMenuItem(format, CMD_AUTO_LINE_WRAP,
                MF_BYCOMMAND | (documentState.option(OPTION_AUTO_LINE_WRAP) ? MF_CHECKED : MF_UNCHECKED));
  updateStatusLine();
}
