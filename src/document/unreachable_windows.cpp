/*
 * Turns a WM_COMMAND taken from this thread's queue for a disabled or hidden window into WM_NULL,
 * through a message hook that stays installed or lasts as long as an object.
 */
#include "document/unreachable_windows.h"

namespace {

LRESULT CALLBACK dropUnreachable(int code, WPARAM removal, LPARAM parameter) {
  MSG* message = reinterpret_cast<MSG*>(parameter);
  // A peek without removal is passed over, since the message will come by again.
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_COMMAND && message->hwnd &&
      (!IsWindowEnabled(message->hwnd) || !IsWindowVisible(message->hwnd)))
    message->message = WM_NULL;
  return CallNextHookEx(nullptr, code, removal, parameter);
}

HHOOK hookThisThread() { return SetWindowsHookExW(WH_GETMESSAGE, dropUnreachable, nullptr, GetCurrentThreadId()); }

}  // namespace

void dropUnreachableCommands() { hookThisThread(); }

UnreachableCommandsDropped::UnreachableCommandsDropped() : hook_(hookThisThread()) {}

UnreachableCommandsDropped::~UnreachableCommandsDropped() {
  if (hook_) UnhookWindowsHookEx(hook_);
}
