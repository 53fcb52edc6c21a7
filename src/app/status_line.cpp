#include "app/status_line.h"

#include "app/editor_state.h"
#include "document/document_state.h"
#include "document/shown_name.h"
#include "editing/edit_control.h"
#include "settings/recent_files.h"

namespace {
constexpr size_t STATUS_UNITS = 72;
constexpr size_t TITLE_UNITS = 512;
constexpr wchar_t TITLE_SUFFIX[] = L" - Welo";
}  // namespace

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
  if (message == WM_GETTEXT && editor.statusReadCount++ > 0) {
    if (wParam > 0 && lParam) reinterpret_cast<wchar_t*>(lParam)[0] = L'\0';
    return 0;
  }
  return CallWindowProcW(editor.statusPreviousProc, window, message, wParam, lParam);
}

std::wstring titleForPath(const wchar_t* path) {
  const size_t keep = TITLE_UNITS - 1 - (sizeof(TITLE_SUFFIX) / sizeof(wchar_t) - 1);
  std::wstring title = shownName(path);
  if (title.size() > keep) title.resize(keep);
  return title + TITLE_SUFFIX;
}

void setDocumentPath(const wchar_t* path) {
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
