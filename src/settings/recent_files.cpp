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

HMENU recentMenu() { return popupHolding(GetMenu(editorWindow()), CMD_RECENT_FIRST); }

void rebuildRecentMenu() {
  HMENU menu = recentMenu();
  if (!menu) return;
  for (int slot = 0; slot < RECENT_FILE_SLOTS; ++slot) {
    ModifyMenuW(menu, slot, MF_BYPOSITION | MF_STRING, CMD_RECENT_FIRST + slot,
                recentMenuText(slot).c_str());
    const bool empty = recentFiles[slot].path[0] == L'\0';
    EnableMenuItem(menu, slot, MF_BYPOSITION | (empty ? MF_DISABLED : MF_ENABLED));
  }
}

}  // namespace

bool setRecentPath(RecentFileEntry& entry, const wchar_t* path) {
  if (!path) path = L"";
  const size_t length = wcsnlen(path, RECENT_PATH_UNITS);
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
  return L"&" + std::to_wstring(slot + 1) + L". " + recentFiles[slot].path;
}

void openRecentFile(int slot) {
  if (slot < 0 || slot >= RECENT_FILE_SLOTS || recentFiles[slot].path[0] == L'\0') return;
  // Like Open, it asks about unsaved changes first; the path is copied there,
  // since a successful open records it again into this very slot.
  openAfterSaveQuestion(recentFiles[slot].path, OPEN_KEEP_SELECTION);
}
