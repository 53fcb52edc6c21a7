// The search dialog SR: mode 0 finds, mode 1 replaces all.
#pragma once
#include <windows.h>

constexpr int SEARCH_MODE_FIND = 0;
constexpr int SEARCH_MODE_REPLACE = 1;

// Shows the modal dialog over the main window.
void showSearchDialog(int mode);
INT_PTR CALLBACK searchDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
