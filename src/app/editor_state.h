// The process-wide record of the main window: its handles, fonts, keys and
// requests. One instance, owned by the main thread.
#pragma once
#include <windows.h>

#include <deque>
#include <string>

enum ModifierKeys : int { MODIFIER_SHIFT = 1, MODIFIER_CTRL = 2, MODIFIER_ALT = 4 };

// Selectors of the private WM_USER message, in wParam (UM_CALL: script/ui_call.h).
enum PrivateMessage : WPARAM {
  UM_GOTO_LINE = 1105,
  UM_REPLACE_ALL = 1107,
  UM_OPEN_REQUEST = 1179,  // open the oldest of openRequests; lParam is not used
  UM_EDIT_KEY = 10001,
};

struct EditorState {
  HINSTANCE instance = nullptr;
  HWND mainWindow = nullptr;
  HWND statusLine = nullptr;
  HFONT editorFont = nullptr;
  HFONT statusFont = nullptr;
  int dpi = 96;  // the main window's screen, as its fonts and layout are made for
  HACCEL acceleratorTable = nullptr;
  WNDPROC statusPreviousProc = nullptr;

  // Files other windows asked to open, waiting for the save question.
  std::deque<std::wstring> openRequests;

  int modifierKeys = 0;
  int commandHandled = 0;
  int cachedCaretLine = -1;
  int cachedCaretColumn = -1;
  int statusReadCount = 0;
};

extern EditorState editor;
