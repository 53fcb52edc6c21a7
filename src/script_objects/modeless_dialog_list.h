// The modeless script windows, in the order Ctrl+Tab visits them.
#pragma once
#include <windows.h>
#include <vector>

struct ModelessDialogList {
  std::vector<HWND> windows;
};

extern ModelessDialogList modelessDialogs;

void addModelessDialog(HWND window);
void removeModelessDialog(HWND window);
