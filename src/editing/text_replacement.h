// Putting a text into an edit control by changing only what differs. The
// control rebuilds every line of a text it is given whole (SetWindowTextW,
// or EM_REPLACESEL over all of it), which takes seconds on a large document;
// a replacement of the units that really change costs about a keystroke.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

// Puts text in place of the units [start, end) of the control's text (start
// <= end, both clamped to the text), with the outcome of EM_SETSEL and
// EM_REPLACESEL without the control's own undo: the same text, the caret
// after the new units, the modified flag set (also when nothing differed),
// and, last, an EN_CHANGE to the parent while the caret stands there, which
// the second cursor follows (the control's own report of its piece it does
// not). Only the span between the shared start and end is handed to the
// control, and the view stays where it was: callers that want the caret in
// view scroll to it.
void replaceRange(HWND control, int start, int end, std::wstring_view text);
// The same with a text held in a string: when the change runs to the text's
// end, the control copies it from the string itself (no copy is made on the
// way).
void replaceRangeWithString(HWND control, int start, int end, const std::wstring& text);
// The same for the whole text.
void replaceWholeText(HWND control, const std::wstring& text);
