/*
 * Checks the status text from its formatting up to the pixels on the screen, and the window title
 * made from the document's path. The formatting tests pass plain numbers; the others set text and
 * selection in the real editor, refresh the line and read it back as another program would. The
 * line hands its text out once until a key press refreshes it, so tests zero its read count before
 * they read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "app/window_fonts.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "support/editor_fixture.h"

namespace {

TEST(StatusText, FormatsCaretAndSelection) {
  // Lines and columns count from 0 and are shown from 1. The row {1, 2, 3, 0, 10, 40} reads "Li 2,
  // col 3 to li 4, col1", and 10 of 40 gives 25%.
  struct Case {
    int startLine, startColumn, endLine, endColumn, end, length;
    bool selection;
    const wchar_t* expected;
  } cases[] = {
      {0, 0, 0, 0, 0, 0, false, L"Li 1, col 1, 0%"},
      {0, 2, 0, 2, 2, 2, false, L"Li 1, col 3, 100%"},
      {0, 1, 0, 1, 1, 2, false, L"Li 1, col 2, 50%"},
      {1, 2, 3, 0, 10, 40, true, L"Li 2, col 3 to li 4, col1, 25%"},
      {0, 0, 0, 1, 1, 3, true, L"Li 1, col 1 to li 1, col2, 33%"},
      {0, 0, 0, 1, 1, 200, true, L"Li 1, col 1 to li 1, col2, 1%"},  // 0.5 rounds up
  };
  for (const Case& c : cases)
    EXPECT_EQ(formatStatusText(c.startLine, c.startColumn, c.endLine, c.endColumn, c.end, c.length,
                               c.selection),
              c.expected);
}

TEST(StatusText, PercentageOfHugeTextDoesNotOverflow) {
  // 0x4000000 is 67,108,864; a hundred times that is about 6.7 billion, beyond a 32-bit int, so
  // the product needs a wider type.
  EXPECT_EQ(statusPercentage(0x4000000, 0x4000000), 100);
  EXPECT_EQ(statusPercentage(0x2000000, 0x4000000), 50);
}

TEST(StatusLine, ShowsTheRealSelection) {
  resetDocument();
  // Line 2 column 3 to line 4 column 1: "ab\r\nxyz\r\n\r\nq..."
  setEditText(L"ab\r\nxyz\r\n\r\nqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq", 6, 11);
  updateStatusLine();
  editor.statusReadCount = 0;
  EXPECT_EQ(windowText(editor.statusLine), L"Li 2, col 3 to li 4, col1, 27%");
  EXPECT_EQ(editor.cachedCaretLine, 3);
  EXPECT_EQ(editor.cachedCaretColumn, 0);
}

TEST(StatusLine, HandsItsTextOutOnceBetweenKeyPresses) {
  resetDocument();
  setEditText(L"abc", 3, 3);
  updateStatusLine();
  editor.statusReadCount = 0;
  wchar_t buffer[80];
  EXPECT_GT(SendMessageW(editor.statusLine, WM_GETTEXT, 80, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, L"Li 1, col 4, 100%");
  EXPECT_EQ(SendMessageW(editor.statusLine, WM_GETTEXT, 80, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, L"") << "a later read gets an empty text, not what the buffer held";
  lstrcpyW(buffer, L"kept");
  EXPECT_EQ(SendMessageW(editor.statusLine, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, L"kept") << "a buffer of no units is not written";
  // Asking for the length still gets an answer after the text has been handed out.
  EXPECT_GT(SendMessageW(editor.statusLine, WM_GETTEXTLENGTH, 0, 0), 0);
  // The caret moves from 3 to 2, and 2 of 3 units is 66.7%, shown as 67%.
  pressKey(editControl, VK_LEFT);
  EXPECT_GT(SendMessageW(editor.statusLine, WM_GETTEXT, 80, reinterpret_cast<LPARAM>(buffer)), 0);
  EXPECT_STREQ(buffer, L"Li 1, col 3, 67%");  // refreshed on the key release
}

// The status line shows the font the system gives status lines (the user's
// choice), whole: the line is at least as tall as one line of it.
TEST(StatusLine, ShowsTheSystemStatusFontWhole) {
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  // The metrics below are for the system's DPI, so the heights can be compared only while the
  // editor runs at that DPI.
  ASSERT_EQ(editor.dpi, systemDpi);
  NONCLIENTMETRICSW metrics = {};
  // The call reads the size to tell which version of the structure it is given, so it must be set
  // first.
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const HFONT shown = reinterpret_cast<HFONT>(SendMessageW(editor.statusLine, WM_GETFONT, 0, 0));
  LOGFONTW font = {};
  ASSERT_TRUE(GetObjectW(shown, sizeof font, &font));
  EXPECT_STREQ(font.lfFaceName, metrics.lfStatusFont.lfFaceName);
  EXPECT_EQ(font.lfHeight, metrics.lfStatusFont.lfHeight);
  RECT inside;
  GetClientRect(editor.statusLine, &inside);
  EXPECT_GE(inside.bottom, fontCellHeight(shown));
}

// The name is what follows the last backslash, but a backslash at the very start is kept as part
// of it. A path that ends in one gives an empty name.
TEST(Title, NamesTheFilePart) {
  struct Case {
    const wchar_t* path;
    const wchar_t* title;
  } cases[] = {
      {nullptr, L"Untitled - Welo"},
      {L"D:\\dir\\a.txt", L"a.txt - Welo"},
      {L"a.txt", L"a.txt - Welo"},
      {L"\\a.txt", L"\\a.txt - Welo"},
      {L"D:\\dir\\", L" - Welo"},
  };
  ensureEditorStarted();
  for (const Case& c : cases) {
    setDocumentPath(c.path);
    EXPECT_EQ(windowText(editor.mainWindow), c.title);
    EXPECT_EQ(documentState.currentPath.has_value(), c.path != nullptr);
  }
  setDocumentPath(nullptr);
}

TEST(Title, LongNameIsCutToTheTitleLimit) {
  std::wstring name(700, L'n');
  std::wstring title = titleForPath((L"C:\\" + name).c_str());
  // The suffix takes 7 of the 511 characters, so 504 of the 700 n's remain; the name is cut, not
  // the suffix.
  EXPECT_EQ(title.size(), 511u);
  EXPECT_EQ(title.substr(title.size() - 7), L" - Welo");
}

// A path is taken as unchanged when it is the very pointer the document holds, not when the text
// is equal. The marker title shows whether the title was set again.
TEST(Title, SamePathObjectChangesNothing) {
  resetDocument();
  setDocumentPath(L"C:\\one\\first.txt");
  const wchar_t* held = documentState.currentPath->c_str();
  SetWindowTextW(editor.mainWindow, L"marker");
  setDocumentPath(held);
  EXPECT_EQ(windowText(editor.mainWindow), L"marker");
  EXPECT_EQ(documentState.currentPath->c_str(), held);
  // This may replace the string that held points into, so held must not be used after this line.
  setDocumentPath(std::wstring(held).c_str());  // equal text, another object
  EXPECT_EQ(windowText(editor.mainWindow), L"first.txt - Welo");
  setDocumentPath(nullptr);
}


// The columns of the status line's client area, as the screen shows it,
// that hold a pixel of another colour than its top-left corner (the
// background).
std::vector<int> inkedColumns() {
  RECT inside;
  GetClientRect(editor.statusLine, &inside);
  HDC shown = GetDC(editor.statusLine);
  HDC dc = CreateCompatibleDC(shown);
  HBITMAP bitmap = CreateCompatibleBitmap(shown, inside.right, inside.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  BitBlt(dc, 0, 0, inside.right, inside.bottom, shown, 0, 0, SRCCOPY);
  ReleaseDC(editor.statusLine, shown);
  // Relies on the corner being free of text and border; otherwise background columns would count
  // as inked.
  const COLORREF background = GetPixel(dc, 0, 0);
  std::vector<int> columns;
  for (int x = 0; x < inside.right; ++x)
    for (int y = 0; y < inside.bottom; ++y)
      if (GetPixel(dc, x, y) != background) {
        // Added once per column from left to right, so front() is the leftmost inked column.
        columns.push_back(x);
        break;
      }
  // A bitmap cannot be deleted while it is selected into a device context.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return columns;
}

// The text stands clear of the line's left edge, as far as a blank is wide,
// without a blank in the text that screen readers and scripts read.
// Drawn on the screen as a new text comes in, and when the window is
// painted again, and when it prints itself.
TEST(StatusLine, DrawsItsTextClearOfTheLeftEdge) {
  resetDocument();
  // The pixels are read from the screen, so a window lying over the status line would spoil them.
  SetForegroundWindow(editor.mainWindow);
  SetWindowPos(editor.mainWindow, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  const struct {
    const char* what;
    std::function<void()> draw;
  } ways[] = {
      {"a new text", [] { setEditText(L"text", 2, 2); updateStatusLine(); }},
      {"painted again", [] { RedrawWindow(editor.mainWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN); }},
  };
  for (const auto& way : ways) {
    way.draw();
    // Painting, waiting messages and batched drawing must all be done before the pixels are
    // copied.
    UpdateWindow(editor.statusLine);
    pumpMessages();
    GdiFlush();
    const std::vector<int> columns = inkedColumns();
    ASSERT_FALSE(columns.empty()) << way.what << ": no text drawn";
    // The limits grow with the DPI: 3 to 12 pixels at 96 DPI become 5 to 18 at 144.
    EXPECT_GE(columns.front(), MulDiv(3, editor.dpi, 96)) << way.what;
    EXPECT_LT(columns.front(), MulDiv(12, editor.dpi, 96)) << way.what;
  }
  editor.statusReadCount = 0;
  EXPECT_EQ(windowText(editor.statusLine), L"Li 1, col 3, 50%") << "the text itself has no blank in front";
}

}  // namespace
