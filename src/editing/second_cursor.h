// One remembered extra position that follows edits made before it.
#pragma once

struct SecondCursor {
  int position = 0;
  bool active = false;
  int editMark = 0;  // selection end noted just before an edit (+1 for Delete)
};

extern SecondCursor secondCursor;

void switchCursor();
void joinCursors();
void selectToSecondCursor();
// Before an edit: remember where it starts.
void markEdit(int extra);
// On EN_CHANGE: move the second cursor by the change of an edit made before it.
void followEditChange();
