#include "editing/text_replacement.h"

#include <algorithm>
#include <optional>
#include <string>

#include "editing/edit_control.h"
#include "editing/locked_document_text.h"
#include "editing/second_cursor.h"
#include "editing/text_difference.h"

namespace {

// What the control is handed: the units [start, end) become text, a part
// of the caller's text.
struct Span {
  int start = 0;
  int end = 0;
  std::wstring_view text;
  bool reachesTextEnd = false;
};

// The part of [start, end) that differs from text, or none when nothing does.
std::optional<Span> changedSpan(HWND control, int start, int end, std::wstring_view text) {
  LockedDocumentText document(control);
  const std::wstring_view old = document.text().substr(start, end - start);
  const SharedEnds ends = sharedEnds(old, text);
  if (ends.prefix + ends.suffix == old.size() && old.size() == text.size()) return std::nullopt;
  Span span;
  span.start = start + static_cast<int>(ends.prefix);
  span.end = end - static_cast<int>(ends.suffix);
  span.text = text.substr(ends.prefix, text.size() - ends.prefix - ends.suffix);
  span.reachesTextEnd = ends.suffix == 0;
  return span;
}

// Hands the span to the control. EM_REPLACESEL takes a NUL-terminated text:
// a span that runs to the end of a text known to end in a NUL is handed as
// it is; another is copied. (A whole document opened is the first kind, and
// a copy of it would cost as much memory again.)
void handOver(HWND control, const Span& span, bool textTerminated) {
  selectRange(control, span.start, span.end);
  std::wstring copy;
  const wchar_t* units = span.text.data();
  if (!(textTerminated && span.reachesTextEnd)) {
    copy.assign(span.text);
    units = copy.c_str();
  }
  SendMessageW(control, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(units));
}

// Where the control shows its text from: the first line in view and, when
// lines do not wrap, how far right of the text's left edge it stands: the
// first character's position says that, and finding it walks no lines.
struct View {
  int firstLine = 0;
  int left = 0;
};

bool scrollsSideways(HWND control) { return (GetWindowLongW(control, GWL_STYLE) & ES_AUTOHSCROLL) != 0; }

View viewOf(HWND control) {
  View view;
  view.firstLine = static_cast<int>(SendMessageW(control, EM_GETFIRSTVISIBLELINE, 0, 0));
  if (scrollsSideways(control))
    view.left = static_cast<short>(LOWORD(SendMessageW(control, EM_POSFROMCHAR, 0, 0)));
  return view;
}

// The width the control scrolls sideways by, per character.
int characterWidth(HWND control) { return std::max<int>(1, fontMetricsOf(control).tmAveCharWidth); }

// Scrolls back to a view. Sideways the control scrolls by whole characters;
// back to the left edge it stops there, elsewhere it comes within one.
void restoreView(HWND control, const View& view) {
  const View now = viewOf(control);
  if (now.firstLine != view.firstLine)
    SendMessageW(control, EM_LINESCROLL, 0, view.firstLine - now.firstLine);
  const int pixels = now.left - view.left;  // below 0: the text moved left, the view right
  if (pixels == 0) return;
  const int width = characterWidth(control);
  const int characters = pixels > 0 ? pixels / width : (pixels - width + 1) / width;
  SendMessageW(control, EM_LINESCROLL, characters, 0);
}

void reportChange(HWND control) {
  SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), EN_CHANGE),
               reinterpret_cast<LPARAM>(control));
}

void replace(HWND control, int start, int end, std::wstring_view text, bool textTerminated) {
  end = std::clamp(end, 0, GetWindowTextLengthW(control));
  start = std::clamp(start, 0, end);
  const View view = viewOf(control);
  const int caret = start + static_cast<int>(text.size());
  int caretNow = -1;
  if (std::optional<Span> span = changedSpan(control, start, end, text)) {
    SecondCursorHold hold;  // the control reports only its piece of the change
    handOver(control, *span, textTerminated);
    caretNow = span->start + static_cast<int>(span->text.size());
  }
  // Moving the caret costs the control a walk of its lines: only when needed.
  if (caretNow != caret) selectRange(control, caret, caret);
  setModified(control, true);
  restoreView(control, view);
  reportChange(control);
}

}  // namespace

void replaceRange(HWND control, int start, int end, std::wstring_view text) {
  replace(control, start, end, text, false);
}

void replaceRangeWithString(HWND control, int start, int end, const std::wstring& text) {
  replace(control, start, end, text, true);
}

void replaceWholeText(HWND control, const std::wstring& text) {
  replaceRangeWithString(control, 0, GetWindowTextLengthW(control), text);
}
