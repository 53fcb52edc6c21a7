#include "script_objects/modeless_dialog_list.h"

#include <algorithm>

ModelessDialogList modelessDialogs;

void addModelessDialog(HWND window) { modelessDialogs.windows.push_back(window); }

void removeModelessDialog(HWND window) {
  auto& list = modelessDialogs.windows;
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}
