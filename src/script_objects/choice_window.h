// Choice windows: a prompt over a list of items. Modal (the caller waits
// for the user's pick) or modeless (the script hears of picks through
// onAction and keeps the window through a choice handle).
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

// The item a modal window's user chose.
struct ChoiceResult {
  int index;  // 0-based
  std::wstring text;
};

// Read while the window is created; a modal window also writes its result here.
struct ChoiceWindowParams {
  const wchar_t* prompt;
  const std::vector<std::wstring>* items;  // shown in this order, empty ones included
  const wchar_t* title;
  bool modal;
  std::optional<ChoiceResult> result;
};

// Shows a modal choice window on the calling thread and waits. No value when
// the user cancelled or the window could not be shown.
std::optional<ChoiceResult> runModalChoiceWindow(const wchar_t* prompt,
                                                 const std::vector<std::wstring>& items,
                                                 const wchar_t* title);
// Opens a modeless choice window; the handle of its list, or null.
HWND openChoiceWindow(const wchar_t* prompt, const std::vector<std::wstring>& items,
                      const wchar_t* title);
INT_PTR CALLBACK choiceDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
