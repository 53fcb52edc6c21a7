#include "document/other_instances.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "document/program_folder.h"

namespace {

// The first editor window but skipped that answers that it has the path open.
HWND instanceThatHas(const wchar_t* path, HWND skipped) {
  COPYDATASTRUCT request = {};
  request.dwData = CD_IS_OPEN;
  request.cbData = static_cast<DWORD>((std::wcslen(path) + 1) * sizeof(wchar_t));
  request.lpData = const_cast<wchar_t*>(path);
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, MAIN_WINDOW_CLASS, nullptr))) {
    if (window != skipped && SendMessageW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(editor.mainWindow),
                                          reinterpret_cast<LPARAM>(&request)))
      return window;
  }
  return nullptr;
}

// The window belongs to another process: only the foreground call brings it
// to the user, who asked for this file.
void bringToFront(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
}

}  // namespace

void leaveToInstanceThatHas(const wchar_t* path) {
  if (HWND window = instanceThatHas(path, nullptr)) {
    bringToFront(window);
    ExitProcess(0);
  }
}

bool handToOtherInstanceThatHas(const wchar_t* path) {
  HWND window = instanceThatHas(path, editor.mainWindow);
  if (window) bringToFront(window);
  return window != nullptr;
}

void startNewInstance(const wchar_t* path) {
  ShellExecuteW(editor.mainWindow, L"open", programFile().c_str(), path, nullptr, SW_SHOW);
}
