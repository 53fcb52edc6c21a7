// The modeless script windows, in the order Ctrl+Tab visits them. The list
// grows as windows open, so any number of them can be open at once.
#pragma once
#include <windows.h>
#include <vector>

struct ModelessDialogList {
  std::vector<HWND> windows;
};

extern ModelessDialogList modelessDialogs;

void addModelessDialog(HWND window);
// The last entry takes the place of the one removed.
void removeModelessDialog(HWND window);
