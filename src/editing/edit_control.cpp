/*
 * Wraps the messages and calls an EDIT control answers, so callers work with plain strings,
 * positions and rows. The functions take the control as an argument and keep nothing between
 * calls; the shared state is editControl, from which editorWindow finds the top-level window.
 */
#include "editing/edit_control.h"

#include <string>

std::wstring controlText(HWND control) {
  // One unit more leaves room for the terminator; the resize then cuts the string to the units
  // really copied.
  std::wstring text(GetWindowTextLengthW(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

Selection selectionOf(HWND control) {
  // Positions come back through the pointers because the message's return value packs them into 16
  // bits each.
  DWORD start = 0, end = 0;
  SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

LengthAfterReplacing lengthAfterReplacing(HWND control, Selection range, std::size_t units) {
  // With 100 units in the control and 10..30 replaced, 80 are kept.
  const auto kept = static_cast<std::size_t>(GetWindowTextLengthW(control) - (range.end - range.start));
  return {kept + units, static_cast<std::size_t>(SendMessageW(control, EM_GETLIMITTEXT, 0, 0))};
}

void selectRange(HWND control, int start, int end) { SendMessageW(control, EM_SETSEL, start, end); }

void showRange(HWND control, int start, int end) {
  selectRange(control, start, end);
  SendMessageW(control, EM_SCROLLCARET, 0, 0);
}

int rowCount(HWND control) { return static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0)); }

int rowOf(HWND control, int position) {
  return static_cast<int>(SendMessageW(control, EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0));
}

int rowStart(HWND control, int row) {
  return static_cast<int>(SendMessageW(control, EM_LINEINDEX, static_cast<WPARAM>(row), 0));
}

int rowLength(HWND control, int position) {
  return static_cast<int>(SendMessageW(control, EM_LINELENGTH, static_cast<WPARAM>(position), 0));
}

bool isModified(HWND control) { return SendMessageW(control, EM_GETMODIFY, 0, 0) != 0; }

void setModified(HWND control, bool modified) { SendMessageW(control, EM_SETMODIFY, modified, 0); }

TEXTMETRICW fontMetricsOf(HWND control) {
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return metrics;
}

void applyTabStops(HWND edit, int tabSpaces) {
  // In dialog units, four to an average character width: tabSpaces 8 gives 32, and 0 gives four
  // characters.
  int stop = tabSpaces == 0 ? 16 : 4 * tabSpaces;
  SendMessageW(edit, EM_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&stop));
}

HWND editControl = nullptr;

HWND editorWindow() { return editControl ? GetAncestor(editControl, GA_ROOT) : nullptr; }
