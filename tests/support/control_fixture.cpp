/*
 * Gives tests a real window with an edit control and drives that control through window messages.
 * ensureDocumentWindow must come first, since the text and key helpers act on the global
 * editControl. Input is sent straight to the control, and pumpMessages then handles whatever was
 * posted meanwhile.
 */
#include "support/control_fixture.h"

#include "editing/document_control.h"
#include "editing/edit_control.h"
#include "editing/line_index.h"
#include "editing/modifier_keys.h"
#include "editing/second_cursor.h"

namespace {

constexpr wchar_t WINDOW_CLASS[] = L"WeloTestDocumentWindow";

LRESULT CALLBACK documentWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) == EN_CHANGE) {
        // The remembered lines go first, so that followEditChange doesn't work from those of the
        // old text.
        forgetDocumentLines();
        followEditChange();
      }
      return 0;
    // Requests are kept in order of arrival and nothing here empties the list, so a test that
    // counts them should clear it first.
    case WM_USER: requestsToWindow().emplace_back(wParam, lParam); return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void ensureDocumentWindow() {
  // An existing control is reused, so repeated calls cost nothing and make no second window.
  if (editControl) return;
  WNDCLASSEXW windowClass = {};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = documentWindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  // The menu comes from the program's own resources, and tests reach it with GetMenu.
  windowClass.lpszMenuName = L"menu";
  windowClass.lpszClassName = WINDOW_CLASS;
  RegisterClassExW(&windowClass);
  HWND window = CreateWindowExW(0, WINDOW_CLASS, L"Test document", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800,
                                600, nullptr, nullptr, windowClass.hInstance, nullptr);
  EditControlSetup setup;
  setup.parent = window;
  setup.place = {10, 10, 780, 540};
  setup.font = static_cast<HFONT>(GetStockObject(ANSI_FIXED_FONT));
  editControl = createEditControl(setup);
  SetForegroundWindow(window);
  SetFocus(editControl);
  pumpMessages();
}

std::vector<std::pair<WPARAM, LPARAM>>& requestsToWindow() {
  static std::vector<std::pair<WPARAM, LPARAM>> requests;
  return requests;
}

void clearText() {
  SetWindowTextW(editControl, L"");
  setModified(editControl, false);
  modifierKeys = 0;
  pumpMessages();
}

void setEditText(const std::wstring& text, int selectionStart, int selectionEnd) {
  SetWindowTextW(editControl, text.c_str());
  SendMessageW(editControl, EM_SETSEL, selectionStart, selectionEnd);
}

std::wstring editText() { return windowText(editControl); }

std::pair<DWORD, DWORD> editSelection() {
  DWORD start = 0, end = 0;
  // The positions are fetched through pointers because the packed return value has only 16 bits
  // for each.
  SendMessageW(editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

bool modified() { return isModified(editControl); }

void typeText(const std::wstring& text) {
  // Each UTF-16 unit is sent on its own, so a character beyond the first 65536 arrives as two
  // messages.
  for (wchar_t c : text) SendMessageW(editControl, WM_CHAR, c, 0);
  pumpMessages();
}

void strikeKey(WPARAM key) {
  // Sent messages bypass TranslateMessage, so a letter key struck here produces no WM_CHAR;
  // typeText is there for that.
  SendMessageW(editControl, WM_KEYDOWN, key, 0);
  SendMessageW(editControl, WM_KEYUP, key, 0);
  pumpMessages();
}

// Accelerators, controls and the loop read the thread's key state too.
void setKeyState(WPARAM key, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  // The high bit means the key is down. The other keys keep the state just read.
  state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

std::wstring windowText(HWND window) {
  // The extra unit holds the terminating null, and resize then cuts the string to the length
  // actually copied.
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

void pumpMessages() {
  MSG message;
  // This loop also removes WM_QUIT and drops it, so takeQuitMessage has to be called before any
  // pumping.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

bool takeQuitMessage() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}
