// Edits of the live accelerator table, on the UI thread like the message loop
// that reads the handle afresh for every message. A table is never changed
// in place: each edit builds a new table and makes it live once it exists.
#pragma once
#include <windows.h>

#include <optional>

#include "script_objects/key_descriptions.h"

// The table the message loop translates keys with, which the main window's
// record holds: set by start-up before the script host starts.
extern HACCEL* liveAcceleratorTable;

// Appends an entry; an earlier entry for the same keys keeps winning.
void addAcceleratorEntry(BYTE fVirt, WORD key, WORD cmd, HACCEL& table = *liveAcceleratorTable);
// Removes the first entry for cmd (the last entry takes its place). True when
// there was one, also when the system refused the smaller table (as it does a
// table of no entries) and the old one stayed live.
bool removeAcceleratorEntry(WORD cmd, HACCEL& table = *liveAcceleratorTable);
// The keys of the first entry for cmd.
std::optional<AcceleratorKeys> findAcceleratorEntry(WORD cmd, HACCEL table = *liveAcceleratorTable);
