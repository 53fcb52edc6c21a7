// The one way the program talks to an EDIT control: its text, selection and
// rows, a range of the document replaced as one undo step, and the document's
// own control with its subclass.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

constexpr int EDIT_TEXT_LIMIT = 0x4000000;

// The document's control, a child of the main window; replaced when line
// wrap is switched.
extern HWND editControl;
// The top-level window the control sits in: the owner of the editor's boxes
// and dialogs (none before the control exists).
HWND editorWindow();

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
// Applies the tab stop that matches tabSpaces (0: tabs).
void applyTabStops(HWND edit, int tabSpaces);

// Any EDIT control (a multi-line one for the rows).

// A copy of a control's whole text.
std::wstring controlText(HWND control);

// Positions in units of the text; start <= end.
struct Selection {
  int start = 0;
  int end = 0;
};

Selection selectionOf(HWND control);
// EM_SETSEL: end -1 selects to the text's end.
void selectRange(HWND control, int start, int end);
// The same, then the caret scrolled into view.
void showRange(HWND control, int start, int end);

// Rows are the control's lines as it shows them: between line breaks, or
// wrapped pieces of them when lines wrap.
int rowCount(HWND control);
// The row that holds position; -1: the row of the selection start.
int rowOf(HWND control, int position);
// Where a row starts; -1: the row that holds the caret.
int rowStart(HWND control, int row);
// The units of the row that holds position, its break left out.
int rowLength(HWND control, int position);
// The measures of the control's font: its rows are tmHeight apart.
TEXTMETRICW fontMetricsOf(HWND control);

// The document's units [start, end) become text as one undo step of its own:
// Undo brings back the text and selection from before it, and the next edit,
// the user's or a script's, starts a new step. The caret ends after the new
// units (replaceRange); a second cursor follows from the last edit mark.
void replaceAsUndoStep(int start, int end, std::wstring_view text);
