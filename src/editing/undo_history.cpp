#include "editing/undo_history.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "editing/second_cursor.h"
#include "editing/edit_control.h"

UndoHistory undoHistory;

namespace {

void clearSlot(UndoSnapshot& slot) { slot = UndoSnapshot{}; }

// Stores an older slot's whole text as its difference from the newer one.
void storeAsDifference(UndoSnapshot& older, const std::wstring& newer) {
  const std::wstring& text = older.text;
  const size_t limit = std::min(text.size(), newer.size());
  size_t prefix = 0;
  while (prefix < limit && text[prefix] == newer[prefix]) ++prefix;
  size_t suffix = 0;
  while (suffix < limit - prefix &&
         text[text.size() - 1 - suffix] == newer[newer.size() - 1 - suffix])
    ++suffix;
  older.text = text.substr(prefix, text.size() - prefix - suffix);
  older.sharedPrefix = static_cast<int>(prefix);
  older.sharedSuffix = static_cast<int>(suffix);
  older.whole = false;
}

// Makes a slot hold its text whole again, before its newer neighbour goes.
void makeWhole(int slot) {
  UndoSnapshot& snapshot = undoHistory.slots[slot];
  if (!snapshot.filled || snapshot.whole) return;
  snapshot.text = snapshotText(slot);
  snapshot.whole = true;
}

}  // namespace

std::wstring snapshotText(int slot) {
  const UndoSnapshot& snapshot = undoHistory.slots[slot];
  if (snapshot.whole) return snapshot.text;
  // Walk up to the nearest whole slot, then rebuild each older text on the way back.
  std::wstring newer = snapshotText(slot + 1);
  std::wstring text;
  text.reserve(snapshot.sharedPrefix + snapshot.text.size() + snapshot.sharedSuffix);
  text.append(newer, 0, snapshot.sharedPrefix);
  text.append(snapshot.text);
  text.append(newer, newer.size() - snapshot.sharedSuffix, snapshot.sharedSuffix);
  return text;
}

size_t historyUnits() {
  size_t units = 0;
  for (const UndoSnapshot& slot : undoHistory.slots) units += slot.text.size();
  return units;
}

void captureSnapshot(int slot) {
  UndoSnapshot& snapshot = undoHistory.slots[slot];
  snapshot.filled = true;
  snapshot.whole = true;
  snapshot.text = controlText(editor.editControl);
  snapshot.sharedPrefix = snapshot.sharedSuffix = 0;
  DWORD start = 0, end = 0;
  SendMessageW(editor.editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  snapshot.selectionStart = static_cast<int>(start);
  snapshot.selectionEnd = static_cast<int>(end);
  snapshot.secondCursor = secondCursor.active ? secondCursor.position : -1;
  if (slot > 0 && undoHistory.slots[slot - 1].whole)
    storeAsDifference(undoHistory.slots[slot - 1], snapshot.text);
}

void truncateHistory(int from) {
  if (from > 0) makeWhole(from - 1);
  for (int i = from; i < UNDO_SLOTS; ++i) clearSlot(undoHistory.slots[i]);
  undoHistory.position = undoHistory.top = from;
}

void pushSnapshot() {
  UndoHistory& history = undoHistory;
  if (history.position == UNDO_SLOTS) {
    // Full: the oldest state goes. Slots only ever refer to newer ones, so
    // moving them down keeps every text intact.
    std::move(history.slots + 1, history.slots + UNDO_SLOTS, history.slots);
    clearSlot(history.slots[UNDO_SLOTS - 1]);
    history.position = history.top = UNDO_SLOTS - 1;
  }
  truncateHistory(history.position);
  captureSnapshot(history.position);
  history.position += 1;
  history.top = history.position;
  history.snapshotPending = false;
}

void restoreSnapshot(int slot) {
  const UndoSnapshot& snapshot = undoHistory.slots[slot];
  if (!snapshot.filled) return;
  SetWindowTextW(editor.editControl, snapshotText(slot).c_str());
  SendMessageW(editor.editControl, EM_SETSEL, snapshot.selectionStart, snapshot.selectionEnd);
  secondCursor.active = snapshot.secondCursor >= 0;
  secondCursor.position = snapshot.secondCursor;
  SendMessageW(editor.editControl, EM_SETMODIFY, TRUE, 0);
  updateStatusLine();
}

void undoStep() {
  UndoHistory& history = undoHistory;
  if (history.position <= 0) {
    MessageBeep(MB_OK);
    return;
  }
  if (history.position == history.top) {
    pushSnapshot();
    history.position -= 1;
  }
  history.position -= 1;
  restoreSnapshot(history.position);
  history.snapshotPending = true;
}

void redoStep() {
  UndoHistory& history = undoHistory;
  if (history.position >= history.top - 1) {
    MessageBeep(MB_OK);
    return;
  }
  history.position += 1;
  restoreSnapshot(history.position);
  history.snapshotPending = true;
}

void noteEdit(int extra) {
  if (undoHistory.snapshotPending) pushSnapshot();
  markEdit(extra);
}

void endUndoStep() { undoHistory.snapshotPending = true; }

void resetUndoHistory() {
  truncateHistory(0);
  undoHistory.snapshotPending = true;
  secondCursor.active = false;
}
