#include "editing/document_control.h"

#include <optional>
#include <string>

#include "editing/clipboard.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/key_in_progress.h"
#include "editing/line_index.h"
#include "editing/text_changes.h"
#include "editing/modifier_keys.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "editing/window_memory.h"
#include "resources/menu_popups.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"

void replaceAsUndoStep(int start, int end, std::wstring_view text) {
  pushSnapshot();
  replaceRange(editControl, start, end, text);
  endUndoStep();
}

namespace {
WNDPROC editPreviousProc = nullptr;
}  // namespace

HWND createEditControl(const EditControlSetup& setup) {
  const RECT& place = setup.place;
  DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL;
  if (!setup.wrap) style |= ES_AUTOHSCROLL;
  HWND edit = CreateWindowExW(0, L"EDIT", L"", style, place.left, place.top, place.right - place.left,
                              place.bottom - place.top, setup.parent,
                              reinterpret_cast<HMENU>(IDC_EDIT_CONTROL), GetModuleHandleW(nullptr), nullptr);
  editPreviousProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editControlProc)));
  SendMessageW(edit, EM_LIMITTEXT, EDIT_TEXT_LIMIT, 0);
  SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(setup.font), TRUE);
  applyTabStops(edit, setup.tabSpaces);
  return edit;
}

namespace {

void onKeyRelease(WPARAM key) {
  editingEvents.keyReleased(key);
  if (key == VK_UP || key == VK_DOWN) {
    editingEvents.upDown(key == VK_UP ? modifierKeys | 0x20 : modifierKeys);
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
  HWND owner = GetAncestor(edit, GA_ROOT);
  HMENU editMenu = popupHolding(GetMenu(owner), CMD_UNDO);
  TrackPopupMenu(editMenu, 0, at.x, at.y, 0, owner, nullptr);
}

bool isKeyMessage(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// Why the clipboard's text may not replace the selection: the control would
// keep only what fits in its limit, and a line it cannot lay out in the
// memory left may bring the system's code down. Measured in place: the text
// may be as large as the control.
const wchar_t* pasteRefusal(HWND edit) {
  if (GetWindowLongW(edit, GWL_STYLE) & ES_READONLY) return nullptr;  // it pastes nothing
  const wchar_t* refusal = nullptr;
  useClipboardText([edit, &refusal](std::wstring_view text) {
    const Selection range = selectionOf(edit);
    if (!lengthAfterReplacing(edit, range, text.size()).fits())
      refusal = PASTE_TOO_LARGE;
    else if (!controlCanTakeText(edit, range, text))
      refusal = PASTE_NOT_ENOUGH_MEMORY;
  });
  return refusal;
}

bool isPaste(UINT message, WPARAM wParam) {
  // Shift+Insert pastes as it goes down, Ctrl+V through WM_PASTE.
  return message == WM_PASTE || (message == WM_KEYDOWN && wParam == VK_INSERT && GetKeyState(VK_SHIFT) < 0);
}

// Said once, and nothing pasted.
bool pasteRefused(HWND edit) {
  const wchar_t* refusal = pasteRefusal(edit);
  if (refusal) MessageBoxW(editorWindow(), refusal, CAPTION_ERROR, MB_ICONERROR);
  return refusal != nullptr;
}

}  // namespace

LRESULT CALLBACK editControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (isPaste(message, wParam) && pasteRefused(window)) return 0;
  std::optional<KeyInProgress> key;
  if (isKeyMessage(message)) key.emplace();
  switch (message) {
    case WM_KEYDOWN:
      editingEvents.keyPressed(wParam);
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
  return followTextChange(window, editPreviousProc, message, wParam, lParam);
}

void replaceEditControl(const EditControlSetup& setup) {
  HWND old = editControl;
  const Selection selection = selectionOf(old);
  const std::wstring text = controlText(old);
  const bool modified = isModified(old);
  ShowWindow(old, SW_HIDE);
  DestroyWindow(old);

  HWND edit = createEditControl(setup);
  editControl = edit;
  // The same text in the new control: the same state of the document.
  const std::uint64_t version = textVersion();
  SetWindowTextW(edit, text.c_str());
  restoreTextVersion(version);
  setModified(edit, modified);
  showRange(edit, selection.start, selection.end);
}
