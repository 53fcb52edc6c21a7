// The one way the program talks to an EDIT control: its text, selection and
// rows, and which control is the document's. It knows nothing of what the
// editor builds on the control (document_control.h).
#pragma once
#include <windows.h>

#include <cstddef>
#include <string>

constexpr int EDIT_TEXT_LIMIT = 0x4000000;

// The document's control, a child of the main window; replaced when line
// wrap is switched.
extern HWND editControl;
// The top-level window the control sits in: the owner of the editor's boxes
// and dialogs (none before the control exists).
HWND editorWindow();

// The control's own modified flag: set by every edit, cleared when the text
// is opened or saved.
bool isModified(HWND control);
void setModified(HWND control, bool modified);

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

// The control's length once units replace range, beside its limit: a text
// past the limit the control would cut without a word.
struct LengthAfterReplacing {
  std::size_t length = 0;
  std::size_t limit = 0;
  bool fits() const { return length <= limit; }
};
LengthAfterReplacing lengthAfterReplacing(HWND control, Selection range, std::size_t units);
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
