// The PROMPT dialog: a question with a text entry and a list of earlier
// answers to pick from.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct PromptParams {
  std::wstring label;
  std::wstring defaultEntry;
  std::wstring title;
  std::vector<std::wstring> history;  // offered in this order
  std::optional<std::wstring> entry;  // what OK gave
};

// Runs the dialog modally, owned by the main window. The entry (maybe empty)
// when the user pressed OK; no value when cancelled or not shown.
std::optional<std::wstring> runPromptDialog(PromptParams& params);
INT_PTR CALLBACK promptDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
