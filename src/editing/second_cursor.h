// One remembered extra position that follows edits made before it.
#pragma once

struct SecondCursor {
  int position = 0;
  bool active = false;
  int editMark = 0;  // selection end noted just before an edit (+1 for Delete)
  int holds = 0;     // SecondCursorHold objects alive
};

extern SecondCursor secondCursor;

void switchCursor();
void joinCursors();
void selectToSecondCursor();
// Before an edit: remember where it starts.
void markEdit(int extra);
// The same for an edit of the units before end, wherever the selection is.
void markEditAt(int end);
// On EN_CHANGE: move the second cursor by the change of an edit made before it.
void followEditChange();

// While one lives, the control's own change reports leave the second cursor
// alone: a text put into the control piece by piece reports its change once,
// as a whole, when it is done.
class SecondCursorHold {
 public:
  SecondCursorHold() { ++secondCursor.holds; }
  ~SecondCursorHold() { --secondCursor.holds; }
  SecondCursorHold(const SecondCursorHold&) = delete;
  SecondCursorHold& operator=(const SecondCursorHold&) = delete;
};
