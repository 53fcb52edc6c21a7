#include "document/file_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include "editing/edit_control.h"

namespace {

constexpr int NAME_UNITS = 512;

// A command posted to a window that is disabled, which no user could have
// given: the file dialog is disabled while it shows a box of its own, and a
// Cancel that another program posts then would end it in the middle of its
// work, which it does not survive.
LRESULT CALLBACK dropCommandsToDisabledWindows(int code, WPARAM removal, LPARAM parameter) {
  MSG* message = reinterpret_cast<MSG*>(parameter);
  if (code == HC_ACTION && removal == PM_REMOVE && message->message == WM_COMMAND && message->hwnd &&
      !IsWindowEnabled(message->hwnd))
    message->message = WM_NULL;
  return CallNextHookEx(nullptr, code, removal, parameter);
}

// For the length of a file dialog on this thread.
class DisabledWindowGuard {
 public:
  DisabledWindowGuard()
      : hook_(SetWindowsHookExW(WH_GETMESSAGE, dropCommandsToDisabledWindows, nullptr, GetCurrentThreadId())) {}
  ~DisabledWindowGuard() {
    if (hook_) UnhookWindowsHookEx(hook_);
  }
  DisabledWindowGuard(const DisabledWindowGuard&) = delete;
  DisabledWindowGuard& operator=(const DisabledWindowGuard&) = delete;

 private:
  HHOOK hook_;
};

}  // namespace

std::optional<std::wstring> chooseFileName(const wchar_t* initialName, const wchar_t* title,
                                           bool forOpening) {
  wchar_t name[NAME_UNITS] = {};
  if (initialName) lstrcpynW(name, initialName, NAME_UNITS);
  OPENFILENAMEW dialog = {};
  dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400W;
  dialog.hwndOwner = editorWindow();
  dialog.lpstrFilter = L"All files\0*.*\0";
  dialog.nFilterIndex = 0;
  dialog.lpstrFile = name;
  dialog.nMaxFile = NAME_UNITS - 1;
  dialog.lpstrTitle = title;
  dialog.Flags = forOpening ? OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST
                            : OFN_EXPLORER | OFN_OVERWRITEPROMPT;
  const DisabledWindowGuard guard;
  const BOOL chosen = forOpening ? GetOpenFileNameW(&dialog) : GetSaveFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  return std::wstring(name);
}
