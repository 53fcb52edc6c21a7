#include "support/editor_fixture.h"

#include "app/editor_state.h"
#include "document/recovery_files.h"
#include "app/message_loop.h"
#include "app/startup.h"
#include "app/status_line.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/dialog_answerer.h"

void ensureEditorStarted() {
  static bool started = false;
  if (started) return;
  started = true;
  dialogsLeftAlone = [] { return modelessDialogs.windows; };
  // Test programs that start the editor inside them and end without its
  // clean exit leave their recovery copies beside them; this start would
  // begin with the question about them. Copies of live processes stay.
  discardCopies(orphanedCopies());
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
  // A copy, so the loop holds even if closing a window changes the list.
  const std::vector<HWND> open = modelessDialogs.windows;
  for (HWND window : open) SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
  pumpMessages();
}

void resetDocument() {
  ensureEditorStarted();
  clearDocument();
}

void command(int id) { SendMessageW(editor.mainWindow, WM_COMMAND, id, 0); }

RECT childRect(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  // The rectangle is converted as two points, from screen to client coordinates.
  MapWindowPoints(nullptr, editor.mainWindow, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// The message never enters the queue, so it overtakes anything already posted.
void feedMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG msg = {};
  msg.hwnd = window;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.time = GetTickCount();
  processMessage(msg);
}

// The state is set before the down message and cleared after the up message, so the handlers of
// both find the key held.
void feedModifier(HWND window, WPARAM key, bool down) {
  if (down) setKeyState(key, true);
  const bool alt = key == VK_MENU;
  feedMessage(window, down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP), key);
  if (!down) setKeyState(key, false);
}

// Bits 0, 1 and 2 of modifiers are Shift, Control and Alt. With 3, Shift and then Control go down,
// the key is pressed and released, and Control comes up before Shift.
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

void activateMainWindow(WPARAM state) { SendMessageW(editor.mainWindow, WM_ACTIVATE, state, 0); }

std::wstring titleFor(const std::wstring& name) { return name + L" - Welo"; }
