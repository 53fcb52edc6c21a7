// The seven recently used files under File > Recent files, kept in the
// configuration file as file1..file7.
#pragma once
#include <string>

#include "document/unix_seconds.h"

constexpr int RECENT_FILE_SLOTS = 7;
constexpr int RECENT_PATH_UNITS = 300;  // with the terminator

struct RecentFileEntry {
  wchar_t path[RECENT_PATH_UNITS] = {};  // empty when the slot is free
  UnixSeconds lastUsed = 0;              // the last open or save
};

extern RecentFileEntry recentFiles[RECENT_FILE_SLOTS];

// Puts a path (none or empty frees the slot) into an entry. A path too long
// for the slot is refused, never cut: a shortened path names another file.
bool setRecentPath(RecentFileEntry& entry, const wchar_t* path);
// The slot a path takes: the first one that is free or already holds it,
// else the one used longest ago (the first of equals).
int chooseRecentSlot(const wchar_t* path);
// Records a use of path at time now. False when the path does not fit a slot.
bool recordRecentFile(const wchar_t* path, UnixSeconds now);
// Records path (when given) as used now, then rebuilds the Recent files menu.
void updateRecentFiles(const wchar_t* path);
std::wstring recentMenuText(int slot);
// Commands 1090..1096: opens the file of a slot again; a free slot does nothing.
void openRecentFile(int slot);
