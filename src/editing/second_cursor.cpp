#include "editing/second_cursor.h"

#include <windows.h>

#include "app/status_line.h"
#include "editing/edit_control.h"

SecondCursor secondCursor;

namespace {
int selectionEnd() {
  DWORD start = 0, end = 0;
  SendMessageW(editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end);
}
}  // namespace

void switchCursor() {
  const int caret = selectionEnd();
  if (!secondCursor.active) secondCursor.position = caret;
  SendMessageW(editControl, EM_SETSEL, secondCursor.position, secondCursor.position);
  secondCursor.active = true;
  secondCursor.position = caret;
  updateStatusLine();
}

void joinCursors() { secondCursor.active = false; }

void selectToSecondCursor() {
  if (!secondCursor.active) return;
  SendMessageW(editControl, EM_SETSEL, secondCursor.position, selectionEnd());
  SendMessageW(editControl, EM_SCROLLCARET, 0, 0);
  secondCursor.active = false;
  updateStatusLine();
}

void markEdit(int extra) {
  if (secondCursor.active) markEditAt(selectionEnd() + extra);
}

void markEditAt(int end) {
  if (secondCursor.active) secondCursor.editMark = end;
}

void followEditChange() {
  if (secondCursor.holds > 0) return;
  if (secondCursor.active && secondCursor.editMark <= secondCursor.position)
    secondCursor.position += selectionEnd() - secondCursor.editMark;
}
