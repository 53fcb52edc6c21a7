/*
 * Keeps one shared vector of window handles: removing A from A, B, C leaves C, B, and an unlisted
 * handle is ignored.
 */
#include "script_objects/modeless_dialog_list.h"

#include <algorithm>

ModelessDialogList modelessDialogs;

void addModelessDialog(HWND window) { modelessDialogs.windows.push_back(window); }

void removeModelessDialog(HWND window) {
  auto& list = modelessDialogs.windows;
  auto found = std::find(list.begin(), list.end(), window);
  if (found == list.end()) return;
  *found = list.back();
  list.pop_back();
}
