// The process-wide record of the main window: its handles, fonts, keys and
// requests. One instance, owned by the main thread.
#pragma once
#include <windows.h>

#include <deque>
#include <string>

#include "resources/private_messages.h"

enum ModifierKeys : int { MODIFIER_SHIFT = 1, MODIFIER_CTRL = 2, MODIFIER_ALT = 4 };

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
