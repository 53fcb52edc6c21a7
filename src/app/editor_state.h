// The process-wide record of the main window: its handles, fonts, status
// line caches and requests. One instance, owned by the main thread.
#pragma once
#include <windows.h>

#include <deque>
#include <string>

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

  int commandHandled = 0;
  int cachedCaretLine = -1;
  int cachedCaretColumn = -1;
  int statusReadCount = 0;
};

extern EditorState editor;
