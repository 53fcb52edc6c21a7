// The editor's own undo: up to sixteen whole-text snapshots.
#pragma once
#include <cstddef>
#include <cstdint>

#include "editing/undo_history_text.h"

constexpr int UNDO_SLOTS = 16;

// One slot holds its text whole (UndoHistory::whole): the one shown while
// stepping through the history, else the newest. To save memory every other
// slot keeps only the part that differs from its neighbour on the way to
// that slot: text = neighbour[0, sharedPrefix) + middle + the neighbour's
// last sharedSuffix units. Stepping to a neighbour changes only that part.
// The texts are kept compact (undo_history_text.h).
struct UndoSnapshot {
  bool filled = false;
  UndoText text;  // the whole text, or the differing middle
  int sharedPrefix = 0;
  int sharedSuffix = 0;
  int selectionStart = 0;
  int selectionEnd = 0;
  int secondCursor = -1;  // -1: no second cursor was active
  std::uint64_t textVersion = 0;  // the state of the text it holds (text_changes.h)
};

struct UndoHistory {
  UndoSnapshot slots[UNDO_SLOTS];
  int position = 0;  // the slot the next push fills, or the one shown while stepping back
  int top = 0;       // slots 0..top-1 hold snapshots
  int whole = -1;    // the slot that holds its text whole (-1: none is filled)
  bool snapshotPending = true;  // the next edit starts a new undo step
};

extern UndoHistory undoHistory;

void captureSnapshot(int slot);
// The memory the history's texts take (for memory measurements).
size_t historyBytes();
void truncateHistory(int from);
void pushSnapshot();
void restoreSnapshot(int slot);
void undoStep();
void redoStep();
// Called before an edit reaches the control; extra is 1 for Delete.
void noteEdit(int extra);
// Ends the current undo step: the next edit takes a new snapshot first.
void endUndoStep();
// Forgets every step and the second cursor (New, and loading a document).
void resetUndoHistory();
