#include "editing/undo_history.h"

#include <windows.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/locked_document_text.h"
#include "editing/second_cursor.h"
#include "editing/text_changes.h"
#include "editing/text_difference.h"
#include "editing/text_replacement.h"

UndoHistory undoHistory;

namespace {

void clearSlot(UndoSnapshot& slot) { slot = UndoSnapshot{}; }

// Hands the whole text from slot `from` to its neighbour `to`, whose text is
// it with the units [prefix, size - suffix) replaced by middle; `from` keeps
// only the units it loses. Only the pieces of the text that change are written.
template <class Middle>
void passWholeText(int from, int to, SharedEnds ends, const Middle& middle) {
  UndoSnapshot& source = undoHistory.slots[from];
  UndoSnapshot& target = undoHistory.slots[to];
  UndoText lost = source.text.replace(ends, middle);
  target.text = std::move(source.text);
  target.sharedPrefix = target.sharedSuffix = 0;
  source.text = std::move(lost);
  source.sharedPrefix = static_cast<int>(ends.prefix);
  source.sharedSuffix = static_cast<int>(ends.suffix);
  undoHistory.whole = to;
}

// One neighbour at a time: each step changes only what differs between two states.
void moveWholeTextTo(int slot) {
  while (undoHistory.whole != slot) {
    const int from = undoHistory.whole;
    const int to = from + (slot > from ? 1 : -1);
    const UndoSnapshot& next = undoHistory.slots[to];
    passWholeText(from, to, {static_cast<size_t>(next.sharedPrefix), static_cast<size_t>(next.sharedSuffix)},
                  next.text);
  }
}

// The slot takes the control's text: as the whole text passed on from the
// slot below it, changed where the two differ, or as a copy for the first slot.
void takeDocumentText(int slot) {
  LockedDocumentText document(editControl);
  const std::wstring_view text = document.text();
  if (slot == 0 || undoHistory.whole < 0) {
    undoHistory.slots[slot].text = UndoText(text);
    undoHistory.whole = slot;
    return;
  }
  moveWholeTextTo(slot - 1);
  const SharedEnds ends = undoHistory.slots[slot - 1].text.sharedEndsWith(text);
  passWholeText(slot - 1, slot, ends, text.substr(ends.prefix, text.size() - ends.prefix - ends.suffix));
}

// Puts a whole text into the control: only the units where it differs from
// the control's text, widened from the compact form (the one copy made).
void showWholeText(const UndoText& text) {
  SharedEnds ends;
  int length = 0;
  {
    LockedDocumentText document(editControl);
    ends = text.sharedEndsWith(document.text());
    length = static_cast<int>(document.text().size());
  }
  const size_t changed = text.size() - ends.prefix - ends.suffix;
  replaceRangeWithString(editControl, static_cast<int>(ends.prefix), length - static_cast<int>(ends.suffix),
                         text.units(ends.prefix, changed));
}

}  // namespace

size_t historyBytes() {
  size_t bytes = 0;
  for (const UndoSnapshot& slot : undoHistory.slots) bytes += slot.text.bytes();
  return bytes;
}

void captureSnapshot(int slot) {
  UndoSnapshot& snapshot = undoHistory.slots[slot];
  const Selection selection = selectionOf(editControl);
  takeDocumentText(slot);
  snapshot.filled = true;
  snapshot.selectionStart = selection.start;
  snapshot.selectionEnd = selection.end;
  snapshot.secondCursor = secondCursor.active ? secondCursor.position : -1;
  snapshot.textVersion = textVersion();
}

void truncateHistory(int from) {
  if (from > 0 && undoHistory.whole >= from) moveWholeTextTo(from - 1);
  for (int i = from; i < UNDO_SLOTS; ++i) clearSlot(undoHistory.slots[i]);
  if (from == 0) undoHistory.whole = -1;
  undoHistory.position = undoHistory.top = from;
}

void pushSnapshot() {
  UndoHistory& history = undoHistory;
  if (history.position == UNDO_SLOTS) {
    // Full: the oldest state goes, once it no longer holds the whole text.
    if (history.whole == 0) moveWholeTextTo(1);
    std::move(history.slots + 1, history.slots + UNDO_SLOTS, history.slots);
    clearSlot(history.slots[UNDO_SLOTS - 1]);
    --history.whole;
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
  moveWholeTextTo(slot);
  showWholeText(snapshot.text);
  restoreTextVersion(snapshot.textVersion);
  selectRange(editControl, snapshot.selectionStart, snapshot.selectionEnd);
  secondCursor.active = snapshot.secondCursor >= 0;
  secondCursor.position = snapshot.secondCursor;
  setModified(editControl, true);
  editingEvents.stateChanged();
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
