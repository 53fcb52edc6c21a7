// Output windows: a label over a read-only text, opened by scripts and by
// the script error report. Modeless; they stay open until closed.
#pragma once
#include <windows.h>

// Read only while the window is created.
struct OutputWindowParams {
  const wchar_t* label;
  const wchar_t* text;
  const wchar_t* title;
};

// The handle of the new window's text control, or null when it could not be made.
HWND openOutputWindow(const wchar_t* label, const wchar_t* text, const wchar_t* title);
// The "Script error" window: an output window whose text wraps and scrolls.
// With ten of them open, the error goes to the end of the newest instead.
HWND openScriptErrorWindow(const wchar_t* text);
INT_PTR CALLBACK outputDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
