// The document's own control: how it is made and re-made, the subclass that
// feeds the undo history, the second cursor and the editing events, and a
// range of the document replaced as one undo step.
#pragma once
#include <windows.h>

#include <string_view>

// How the document's control is made: its parent and place there, whether
// its lines wrap, its font and the indentation its tab stops follow.
struct EditControlSetup {
  HWND parent = nullptr;
  RECT place = {};
  bool wrap = false;
  HFONT font = nullptr;
  int tabSpaces = 0;
};

// Creates the document's control, subclassed with editControlProc.
HWND createEditControl(const EditControlSetup& setup);
LRESULT CALLBACK editControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The wrap toggle: a new control made as setup says takes editControl's
// place, with its text, selection and modified flag.
void replaceEditControl(const EditControlSetup& setup);

// The document's units [start, end) become text as one undo step of its own:
// Undo brings back the text and selection from before it, and the next edit,
// the user's or a script's, starts a new step. The caret ends after the new
// units (replaceRange); a second cursor follows from the last edit mark.
void replaceAsUndoStep(int start, int end, std::wstring_view text);
