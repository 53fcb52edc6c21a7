#include "app/status_line.h"

#include "app/editor_state.h"
#include "app/screen_dpi.h"
#include "document/document_state.h"
#include "document/shown_name.h"
#include "editing/edit_control.h"
#include "settings/recent_files.h"

namespace {
constexpr size_t STATUS_UNITS = 72;
constexpr size_t TITLE_UNITS = 512;
constexpr wchar_t TITLE_SUFFIX[] = L" - Welo";
// How far the text stands from the line's left edge at 96 DPI.
constexpr int TEXT_INDENT = 5;

// Paints what the STATIC would, with the text moved clear of the left edge.
// The text is read past the subclass, so painting uses up no screen
// reader's turn.
void paintStatusLine(HWND window, HDC dc) {
  RECT place;
  GetClientRect(window, &place);
  auto brush = reinterpret_cast<HBRUSH>(
      SendMessageW(GetParent(window), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
  FillRect(dc, &place, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
  wchar_t text[STATUS_UNITS] = {};
  CallWindowProcW(editor.statusPreviousProc, window, WM_GETTEXT, STATUS_UNITS, reinterpret_cast<LPARAM>(text));
  HGDIOBJ font = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
  place.left += scaleForDpi(TEXT_INDENT, editor.dpi);
  DrawTextW(dc, text, -1, &place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  SelectObject(dc, font);
}

}  // namespace

// End 2 of 3 gives 400 / 3 = 133, then 134 / 2 = 67%. An empty text leaves early, before the
// division by its length.
int statusPercentage(int selectionEnd, int textLength) {
  if (textLength <= 0) return 0;
  // Halves round up: (e*200/L + 1) / 2. 64-bit so a 64M-character text cannot overflow.
  return static_cast<int>((static_cast<long long>(selectionEnd) * 200 / textLength + 1) / 2);
}

std::wstring formatStatusText(int startLine, int startColumn, int endLine, int endColumn,
                              int selectionEnd, int textLength, bool hasSelection) {
  wchar_t text[STATUS_UNITS];
  int percent = statusPercentage(selectionEnd, textLength);
  if (!hasSelection)
    wsprintfW(text, L"Li %d, col %d, %d%%", endLine + 1, endColumn + 1, percent);
  else
    wsprintfW(text, L"Li %d, col %d to li %d, col%d, %d%%", startLine + 1, startColumn + 1,
              endLine + 1, endColumn + 1, percent);
  return text;
}

void updateStatusLine() {
  HWND edit = editControl;
  int length = GetWindowTextLengthW(edit);
  const auto [start, end] = selectionOf(edit);
  editor.cachedCaretLine = rowOf(edit, end);
  editor.cachedCaretColumn = end - rowStart(edit, editor.cachedCaretLine);
  int startLine = rowOf(edit, start);
  int startColumn = start - rowStart(edit, startLine);
  std::wstring text = formatStatusText(startLine, startColumn, editor.cachedCaretLine,
                                       editor.cachedCaretColumn, end, length, start != end);
  SetWindowTextW(editor.statusLine, text.c_str());
}

void statusKeyPressed(WPARAM key) {
  editor.statusReadCount = 0;
  // A modifier alone does not move the caret, so its release needs no new text.
  if (key != VK_SHIFT && key != VK_CONTROL && key != VK_MENU)
    editor.cachedCaretLine = editor.cachedCaretColumn = -1;
}

void statusKeyReleased(WPARAM) {
  if (documentState.option(OPTION_SHOW_STATUS_BAR) &&
      (editor.cachedCaretLine < 0 || editor.cachedCaretColumn < 0))
    updateStatusLine();
}

// Between two key presses the status line hands its text out once, so a
// screen reader polling it is not flooded with repeats. Later readers get an
// empty text, not whatever their buffer held.
LRESULT CALLBACK statusLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETTEXT:
      if (editor.statusReadCount++ == 0) break;
      if (wParam > 0 && lParam) reinterpret_cast<wchar_t*>(lParam)[0] = L'\0';
      return 0;
    case WM_SETTEXT: {
      // The control would draw the new text at once, at its own place; the
      // text is kept as any window's, and painted here.
      const LRESULT result = DefWindowProcW(window, message, wParam, lParam);
      InvalidateRect(window, nullptr, FALSE);
      return result;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      paintStatusLine(window, BeginPaint(window, &paint));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_PRINTCLIENT:
      paintStatusLine(window, reinterpret_cast<HDC>(wParam));
      return 0;
  }
  return CallWindowProcW(editor.statusPreviousProc, window, message, wParam, lParam);
}

std::wstring titleForPath(const wchar_t* path) {
  // 512 units less the terminator and the 7 of the suffix leave 504 for the name, so a cut never
  // reaches the suffix.
  const size_t keep = TITLE_UNITS - 1 - (sizeof(TITLE_SUFFIX) / sizeof(wchar_t) - 1);
  std::wstring title = shownName(path);
  if (title.size() > keep) title.resize(keep);
  return title + TITLE_SUFFIX;
}

void setDocumentPath(const wchar_t* path) {
  // Compares addresses, not text: currentPath's own buffer ends here, while an equal path held
  // elsewhere is stored again.
  if (path && documentState.currentPath && path == documentState.currentPath->c_str()) return;
  if (path)
    documentState.currentPath = std::wstring(path);
  else
    documentState.currentPath.reset();
  SetWindowTextW(editor.mainWindow, titleForPath(path).c_str());
}

void showDocumentPath(const wchar_t* path) {
  SetWindowTextW(editor.mainWindow, titleForPath(path).c_str());
  if (path) updateRecentFiles(path);
}
