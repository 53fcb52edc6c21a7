#include "support/editor_fixture.h"

#include "app/editor_state.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "script_objects/modeless_dialog_list.h"

void ensureEditorStarted() {
  static bool started = false;
  if (started) return;
  started = true;
  startEditor(GetModuleHandleW(nullptr), L"", SW_SHOWNORMAL);
  pumpMessages();
  // There is no startup.lua beside the test programs, so start-up reported
  // it in a script window; tests begin without script windows.
  for (HWND window : modelessDialogs.windows) startupScriptWindowTitles().push_back(windowText(window));
  closeScriptWindows();
}

std::vector<std::wstring>& startupScriptWindowTitles() {
  static std::vector<std::wstring> titles;
  return titles;
}

void closeScriptWindows() {
  const std::vector<HWND> open = modelessDialogs.windows;
  for (HWND window : open) SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
  pumpMessages();
}

void resetDocument() {
  ensureEditorStarted();
  SetWindowTextW(editControl, L"");
  setModified(editControl, false);
  setDocumentPath(nullptr);
  modifierKeys = 0;
  pumpMessages();
}

void setEditText(const std::wstring& text, int selectionStart, int selectionEnd) {
  SetWindowTextW(editControl, text.c_str());
  SendMessageW(editControl, EM_SETSEL, selectionStart, selectionEnd);
}

std::wstring windowText(HWND window) {
  std::wstring text(GetWindowTextLengthW(window) + 1, L'\0');
  text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size())));
  return text;
}

std::wstring editText() { return windowText(editControl); }

bool modified() { return isModified(editControl); }

void command(int id) { SendMessageW(editor.mainWindow, WM_COMMAND, id, 0); }

RECT childRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, editor.mainWindow, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

std::pair<DWORD, DWORD> editSelection() {
  DWORD start = 0, end = 0;
  SendMessageW(editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void pumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void feedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  processMessage(msg);
}

void typeText(const std::wstring& text) {
  for (wchar_t c : text) feedMessage(editControl, WM_CHAR, c);
  pumpMessages();
}

// Accelerators, controls and the loop read the thread's key state too.
void setKeyState(WPARAM key, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

void feedModifier(HWND window, WPARAM key, bool down) {
  if (down) setKeyState(key, true);
  const bool alt = key == VK_MENU;
  feedMessage(window, down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), key);
  if (!down) setKeyState(key, false);
}

void pressKey(HWND window, WPARAM key, int modifiers) {
  const WPARAM modifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  for (int bit = 0; bit < 3; ++bit)
    if (modifiers & (1 << bit)) feedModifier(window, modifierKeys[bit], true);
  feedMessage(window, (modifiers & MODIFIER_ALT) ? WM_SYSKEYDOWN : WM_KEYDOWN, key);
  // Posted work comes before queued key releases, as with real keys.
  pumpMessages();
  feedMessage(window, (modifiers & MODIFIER_ALT) ? WM_SYSKEYUP : WM_KEYUP, key);
  for (int bit = 2; bit >= 0; --bit)
    if (modifiers & (1 << bit)) feedModifier(window, modifierKeys[bit], false);
  pumpMessages();
}

bool takeQuitMessage() {
  MSG message;
  return PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}
