#include "document/other_instances.h"

#include <windows.h>
#include <shellapi.h>

#include <cwchar>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/program_folder.h"

void leaveToInstanceThatHas(const wchar_t* path) {
  COPYDATASTRUCT request = {};
  request.dwData = CD_IS_OPEN;
  request.cbData = static_cast<DWORD>((std::wcslen(path) + 1) * sizeof(wchar_t));
  request.lpData = const_cast<wchar_t*>(path);
  HWND window = nullptr;
  while ((window = FindWindowExW(nullptr, window, MAIN_WINDOW_CLASS, nullptr))) {
    if (SendMessageW(window, WM_COPYDATA, reinterpret_cast<WPARAM>(editor.mainWindow),
                     reinterpret_cast<LPARAM>(&request))) {
      // The window belongs to another process: only the foreground call
      // brings it to the user, who asked for this file.
      if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
      SetForegroundWindow(window);
      ExitProcess(0);
    }
  }
}

void startNewInstance(const wchar_t* path) {
  ShellExecuteW(editor.mainWindow, L"open", programFile().c_str(), path, nullptr, SW_SHOW);
}
