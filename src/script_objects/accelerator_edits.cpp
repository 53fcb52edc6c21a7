/*
 * Finds and edits accelerator entries on a vector copy of the table, from which a change builds a
 * whole new table that takes the old one's place in the caller's handle.
 */
#include "script_objects/accelerator_edits.h"

#include <vector>

HACCEL* liveAcceleratorTable = nullptr;

namespace {

std::vector<ACCEL> copyEntries(HACCEL table) {
  // A null table counts as one without entries, so addAcceleratorEntry can start the first table
  // from nothing.
  const int count = table ? CopyAcceleratorTableW(table, nullptr, 0) : 0;
  std::vector<ACCEL> entries(count > 0 ? count : 0);
  if (!entries.empty()) CopyAcceleratorTableW(table, entries.data(), count);
  return entries;
}

// Builds a table from the entries and makes it live; on failure the old one stays.
void replaceTable(HACCEL& table, std::vector<ACCEL>& entries) {
  HACCEL created = entries.empty()
                       ? nullptr
                       : CreateAcceleratorTableW(entries.data(), static_cast<int>(entries.size()));
  if (!created) return;
  HACCEL old = table;
  // The handle is switched before the old table is destroyed, so it does not name a destroyed
  // table in between.
  table = created;
  if (old) DestroyAcceleratorTable(old);
}

// The index of the first entry for cmd, or the entry count when there is none.
size_t firstEntryFor(const std::vector<ACCEL>& entries, WORD cmd) {
  size_t i = 0;
  while (i < entries.size() && entries[i].cmd != cmd) ++i;
  return i;
}

}  // namespace

void addAcceleratorEntry(BYTE fVirt, WORD key, WORD cmd, HACCEL& table) {
  std::vector<ACCEL> entries = copyEntries(table);
  entries.push_back(ACCEL{fVirt, key, cmd});
  replaceTable(table, entries);
}

bool removeAcceleratorEntry(WORD cmd, HACCEL& table) {
  std::vector<ACCEL> entries = copyEntries(table);
  const size_t found = firstEntryFor(entries, cmd);
  if (found == entries.size()) return false;
  // Removing B from A B C D leaves A D C. When the entry found is the last, it is copied onto
  // itself and then dropped.
  entries[found] = entries.back();
  entries.pop_back();
  replaceTable(table, entries);
  return true;
}

std::optional<AcceleratorKeys> findAcceleratorEntry(WORD cmd, HACCEL table) {
  const std::vector<ACCEL> entries = copyEntries(table);
  const size_t found = firstEntryFor(entries, cmd);
  if (found == entries.size()) return std::nullopt;
  return AcceleratorKeys{entries[found].fVirt, entries[found].key};
}
