#include "settings/recent_files.h"

#include <windows.h>

#include <cwchar>

#include "document/file_access.h"
#include "document/open_document.h"
#include "document/text_conversion.h"
#include "editing/edit_control.h"
#include "resources/menu_popups.h"
#include "resources/resource_ids.h"

RecentFileEntry recentFiles[RECENT_FILE_SLOTS];

namespace {

// Found by the command of any slot: the popup always holds one.
HMENU recentMenu() {
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot)
    if (HMENU menu = popupHolding(GetMenu(editorWindow()), CMD_RECENT_FIRST + slot)) return menu;
  return nullptr;
}

// Greys the File menu's entry of the popup, which then has nothing to open.
void enablePopupEntry(HMENU popup, bool enabled) {
  HMENU file = GetSubMenu(GetMenu(editorWindow()), 0);
  for (int position = 0; position < GetMenuItemCount(file); ++position)
    if (GetSubMenu(file, position) == popup)
      EnableMenuItem(file, position, MF_BYPOSITION | (enabled ? MF_ENABLED : MF_GRAYED));
}

// Only the slots that hold a file are listed, each under its own number.
void rebuildRecentMenu() {
  HMENU menu = recentMenu();
  if (!menu) return;
  while (GetMenuItemCount(menu) > 0) DeleteMenu(menu, 0, MF_BYPOSITION);
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot)
    if (recentFiles[slot].path[0] != L'\0')
      AppendMenuW(menu, MF_STRING, CMD_RECENT_FIRST + slot, recentMenuText(slot).c_str());
  // With no file at all the popup cannot be opened; its one greyed item is
  // what it is found by next time.
  const bool empty = GetMenuItemCount(menu) == 0;
  if (empty) AppendMenuW(menu, MF_STRING | MF_GRAYED, CMD_RECENT_FIRST, recentMenuText(0).c_str());
  enablePopupEntry(menu, !empty);
}

}  // namespace

bool setRecentPath(RecentFileEntry& entry, const wchar_t* path) {
  if (!path) path = L"";
  const size_t length = wcsnlen(path, RECENT_PATH_UNITS);
  // No terminator was found within the slot's size, so the longest path accepted has 299 units.
  if (length == RECENT_PATH_UNITS) return false;
  wmemcpy(entry.path, path, length);
  wmemset(entry.path + length, L'\0', RECENT_PATH_UNITS - length);
  return true;
}

int chooseRecentSlot(const wchar_t* path) {
  int oldest = 0;
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) {
    const RecentFileEntry& entry = recentFiles[slot];
    if (entry.path[0] == L'\0' || compareWide(entry.path, path) == 0) return slot;
    if (entry.lastUsed < recentFiles[oldest].lastUsed) oldest = slot;
  }
  return oldest;
}

bool recordRecentFile(const wchar_t* path, UnixSeconds now) {
  if (wcsnlen(path, RECENT_PATH_UNITS) == RECENT_PATH_UNITS) return false;
  RecentFileEntry& entry = recentFiles[chooseRecentSlot(path)];
  setRecentPath(entry, path);
  entry.lastUsed = now;
  return true;
}

void updateRecentFiles(const wchar_t* path) {
  if (path && *path) recordRecentFile(path, unixTimeNow());
  rebuildRecentMenu();
}

std::wstring recentMenuText(int slot) {
  // The "&" makes the digit the item's access key: slot 0 gives "&1. " and then the path.
  return L"&" + std::to_wstring(slot + 1) + L". " + recentFiles[slot].path;
}

void openRecentFile(int slot) {
  if (slot < 0 || slot >= RECENT_FILE_SLOTS || recentFiles[slot].path[0] == L'\0') return;
  // Like Open, it asks about unsaved changes first; the path is copied there,
  // since a successful open records it again into this very slot.
  openAfterSaveQuestion(recentFiles[slot].path, OPEN_KEEP_SELECTION);
}
