#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "app/window_fonts.h"
#include "app/window_layout.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "script_objects/output_window.h"
#include "support/editor_fixture.h"

namespace {

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string describe(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

// Every piece of the 96-DPI layout (margin 10, status line 27 high, 12 under
// the text, 5 above the bottom) scaled and rounded on its own; a status font
// taller than the line leaves it 6 pixels (at 96 DPI) of border and air.
TEST(ChildLayout, ScalesEachPieceWithTheDpi) {
  struct Case {
    int dpi, statusText;
    RECT edit, status;
  } cases[] = {
      {96, 13, {10, 10, 790, 556}, {10, 568, 790, 595}},
      {96, 21, {10, 10, 790, 556}, {10, 568, 790, 595}},  // 21 + 6 fits exactly
      {96, 30, {10, 10, 790, 547}, {10, 559, 790, 595}},  // a large status font
      {120, 16, {13, 13, 787, 545}, {13, 560, 787, 594}},  // 12.5 and 6.25 round to 13 and 6
      {144, 20, {15, 15, 785, 533}, {15, 551, 785, 592}},  // 40.5 and 7.5 round up
      {144, 40, {15, 15, 785, 525}, {15, 543, 785, 592}},  // 40 + 9
      {192, 30, {20, 20, 780, 512}, {20, 536, 780, 590}},
  };
  for (const Case& c : cases) {
    const ChildLayout layout = childLayout(800, 600, c.dpi, c.statusText);
    const std::string name = std::to_string(c.dpi) + " DPI, text " + std::to_string(c.statusText);
    EXPECT_TRUE(layout.edit == c.edit) << name << ": text at " << describe(layout.edit);
    EXPECT_TRUE(layout.status == c.status) << name << ": status line at " << describe(layout.status);
    EXPECT_LT(layout.edit.bottom, layout.status.top) << name;
  }
}

LOGFONTW fontOf(HWND window) {
  LOGFONTW font = {};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)), sizeof font, &font);
  return font;
}

RECT windowRect(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  return r;
}

void changeDpi(int dpi, RECT suggested) {
  SendMessageW(editor.mainWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

// Moved to a screen of 144 DPI, the window takes the place the system
// suggests, its text font keeps its point size, the status line's font grows,
// the children are laid out for the new DPI, and a script's output window
// shows the new text font too; moved back, all is as before.
TEST(DpiChange, FontsAndLayoutFollowTheNewScreen) {
  resetDocument();
  const RECT before = windowRect(editor.mainWindow);
  const int dpiBefore = editor.dpi;
  const HFONT oldFont = editor.editorFont;
  const LOGFONTW statusBefore = fontOf(editor.statusLine);
  HWND output = openOutputWindow(L"Label", L"text", L"Output");
  ASSERT_NE(output, nullptr);

  updateStatusLine();
  editor.statusReadCount = 0;
  const RECT suggested = {40, 30, 40 + 1100, 30 + 820};
  changeDpi(144, suggested);
  UpdateWindow(editor.statusLine);
  EXPECT_EQ(windowText(editor.statusLine), L"Li 1, col 1, 0%") << "a screen reader still gets the text";

  EXPECT_TRUE(windowRect(editor.mainWindow) == suggested) << describe(windowRect(editor.mainWindow));
  EXPECT_EQ(editor.dpi, 144);
  EXPECT_EQ(fontOf(editControl).lfHeight, MulDiv(documentState.fontSize, 144, 72));
  EXPECT_STREQ(fontOf(editControl).lfFaceName, documentState.fontFace);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(output, WM_GETFONT, 0, 0)), editor.editorFont);
  EXPECT_EQ(GetObjectType(oldFont), 0u) << "the old font is deleted";
  EXPECT_GT(std::abs(fontOf(editor.statusLine).lfHeight), std::abs(statusBefore.lfHeight));
  RECT statusInside;
  GetClientRect(editor.statusLine, &statusInside);
  EXPECT_GE(statusInside.bottom, fontCellHeight(editor.statusFont)) << "the status text shows whole";
  const ChildLayout layout = currentChildLayout();
  EXPECT_TRUE(childRect(editControl) == layout.edit) << describe(childRect(editControl));
  EXPECT_TRUE(childRect(editor.statusLine) == layout.status) << describe(childRect(editor.statusLine));
  EXPECT_EQ(layout.edit.left, 15);

  changeDpi(dpiBefore, before);
  EXPECT_TRUE(windowRect(editor.mainWindow) == before);
  EXPECT_EQ(fontOf(editControl).lfHeight, MulDiv(documentState.fontSize, dpiBefore, 72));
  EXPECT_EQ(fontOf(editor.statusLine).lfHeight, statusBefore.lfHeight);
  EXPECT_EQ(childRect(editControl).left, 10);
  closeScriptWindows();
}

}  // namespace
