#include "app/message_loop.h"

#include "app/editor_state.h"
#include "app/fatal_error.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "resources/private_messages.h"
#include "script_objects/modeless_dialog_list.h"

namespace {

int modifierBit(WPARAM key) {
  switch (key & 0xFFFF) {
    case VK_SHIFT: return MODIFIER_SHIFT;
    case VK_CONTROL: return MODIFIER_CTRL;
    case VK_MENU: return MODIFIER_ALT;
  }
  return 0;
}

// Enter, Home and Tab typed into the text go to the editor's own indentation keys.
bool isDivertedEditKey(WPARAM key) {
  int mods = modifierKeys;
  switch (key) {
    case VK_RETURN: return documentState.option(OPTION_FOLLOW_INDENTATION);
    case VK_HOME: return documentState.option(OPTION_SMART_HOME) && mods == 0;
    case VK_TAB: return (mods & (MODIFIER_CTRL | MODIFIER_ALT)) == 0;
  }
  return false;
}

// True when the key-down message is finished here.
bool handleKeyDown(const MSG& message) {
  WPARAM key = message.wParam & 0xFFFF;
  modifierKeys |= modifierBit(key);
  if (key == VK_TAB && (modifierKeys & MODIFIER_CTRL)) {
    cycleWindows((modifierKeys & MODIFIER_SHIFT) ? -1 : +1);
    return true;
  }
  if (message.hwnd == editControl && isDivertedEditKey(key)) {
    PostMessageW(editor.mainWindow, WM_USER, UM_EDIT_KEY, static_cast<LPARAM>(key));
    return true;
  }
  return false;
}

bool offerToModelessDialogs(MSG& message) {
  // Copy: a dialog procedure run from here may add or remove windows.
  const auto windows = modelessDialogs.windows;
  for (HWND dialog : windows)
    if (IsDialogMessageW(dialog, &message)) return true;
  return false;
}

// Menus, dialogs and message boxes run loops of their own that swallow the
// release of a modifier pressed to open them: a modifier the keyboard no
// longer holds is let go here.
void forgetReleasedModifiers() {
  const struct {
    int key, bit;
  } modifiers[] = {{VK_SHIFT, MODIFIER_SHIFT}, {VK_CONTROL, MODIFIER_CTRL}, {VK_MENU, MODIFIER_ALT}};
  for (const auto& modifier : modifiers)
    if (GetKeyState(modifier.key) >= 0) modifierKeys &= ~modifier.bit;
}

}  // namespace

void processMessage(MSG& message) {
  if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) forgetReleasedModifiers();
  // Alt arrives as a system key, and its release may come either way, so the
  // modifier record follows both kinds.
  if (message.message == WM_SYSKEYDOWN) modifierKeys |= modifierBit(message.wParam);
  if (message.message == WM_KEYDOWN && handleKeyDown(message)) return;
  if (message.message == WM_KEYUP || message.message == WM_SYSKEYUP)
    modifierKeys &= ~modifierBit(message.wParam);

  // The accelerator's own result is not trusted: the window procedure says
  // through commandHandled whether a command really ran.
  editor.commandHandled = 0;
  TranslateAcceleratorW(editor.mainWindow, editor.acceleratorTable, &message);
  if (editor.commandHandled) return;

  if (message.hwnd != editControl && message.hwnd != editor.mainWindow &&
      offerToModelessDialogs(message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

BOOL nextQueuedMessage(MSG& message) { return GetMessageW(&message, nullptr, 0, 0); }

int runMessageLoop(MessageSource next) {
  MSG message = {};
  int failures = 0;
  // One undeliverable message (another process's oversized data, say) must
  // not end the editor; a loop that gets nothing else would only spin.
  while (BOOL got = next(message)) {
    if (got != -1) {
      failures = 0;
      processMessage(message);
    } else if (++failures == MESSAGE_FAILURES_IN_A_ROW) {
      handleFatalError(0);
    }
  }
  return static_cast<int>(message.wParam);
}

void cycleWindows(int direction) {
  const auto& windows = modelessDialogs.windows;
  const int count = static_cast<int>(windows.size());
  if (count == 0) return;
  HWND foreground = GetForegroundWindow();
  int current = count;
  for (int i = 0; i < count; ++i)
    if (windows[i] == foreground) current = i;
  int next = ((current + direction) % (count + 1) + count + 1) % (count + 1);
  SetActiveWindow(next == count ? editor.mainWindow : windows[next]);
}
