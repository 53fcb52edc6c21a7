/*
 * Keeps a second position that can trade places with the caret. An edit is bracketed: markEdit
 * notes the selection end before it, followEditChange shifts the position by how far that end
 * moved.
 */
#include "editing/second_cursor.h"

#include <windows.h>

#include "editing/edit_control.h"
#include "editing/editing_events.h"

SecondCursor secondCursor;

namespace {
int selectionEnd() { return selectionOf(editControl).end; }
}  // namespace

void switchCursor() {
  const int caret = selectionEnd();
  // The first switch has nowhere to go, so both cursors start at the caret.
  if (!secondCursor.active) secondCursor.position = caret;
  selectRange(editControl, secondCursor.position, secondCursor.position);
  secondCursor.active = true;
  secondCursor.position = caret;
  editingEvents.stateChanged();
}

void joinCursors() { secondCursor.active = false; }

void selectToSecondCursor() {
  if (!secondCursor.active) return;
  showRange(editControl, secondCursor.position, selectionEnd());
  secondCursor.active = false;
  editingEvents.stateChanged();
}

void markEdit(int extra) {
  if (secondCursor.active) markEditAt(selectionEnd() + extra);
}

void markEditAt(int end) {
  if (secondCursor.active) secondCursor.editMark = end;
}

void followEditChange() {
  if (secondCursor.holds > 0) return;
  // Mark 10, caret now 13: a cursor at 20 moves to 23, one at 5 stays.
  if (secondCursor.active && secondCursor.editMark <= secondCursor.position)
    secondCursor.position += selectionEnd() - secondCursor.editMark;
}
