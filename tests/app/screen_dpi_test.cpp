#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "app/screen_dpi.h"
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

// What a DPI change the system reports does (the screens here all have one DPI).
void changeDpi(int dpi, RECT suggested) { moveToDpi(dpi, suggested); }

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

// Any process can send WM_DPICHANGED: the DPI is the window's own, so a
// message that names another one changes nothing, and its lParam, whatever
// it points to (if anything), is not followed.
TEST(DpiChange, AMessageFromAnyoneThatChangesNoDpiDoesNothing) {
  resetDocument();
  const RECT before = windowRect(editor.mainWindow);
  const int dpiBefore = editor.dpi;
  const HFONT fontBefore = editor.editorFont;
  RECT elsewhere = {40, 30, 40 + 1100, 30 + 820};
  const LPARAM lParams[] = {0x10, 0x7ffe0000, reinterpret_cast<LPARAM>(&elsewhere)};
  for (LPARAM lParam : lParams) {
    SendMessageW(editor.mainWindow, WM_DPICHANGED, MAKEWPARAM(144, 144), lParam);
    EXPECT_TRUE(windowRect(editor.mainWindow) == before) << lParam;
    EXPECT_EQ(editor.dpi, dpiBefore) << lParam;
    EXPECT_EQ(editor.editorFont, fontBefore) << lParam;
  }
}

// The suggested place of a DPI change is taken only from readable memory, on
// a monitor, and of about the window's size at the new DPI.
TEST(DpiChange, TakesTheSuggestedPlaceOnlyWhenItIsOne) {
  const RECT current = {100, 100, 900, 700};  // 800 x 600 at 96 DPI, 1200 x 900 at 144
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  const DWORD page = system.dwPageSize;
  // A readable page followed by one that cannot be read.
  auto* pages = static_cast<char*>(VirtualAlloc(nullptr, 2 * page, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_NE(pages, nullptr);
  DWORD old;
  ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
  auto* freed = static_cast<char*>(VirtualAlloc(nullptr, page, MEM_COMMIT, PAGE_READWRITE));
  ASSERT_TRUE(VirtualFree(freed, 0, MEM_RELEASE));
  // The rectangle at offset into the readable page, as much of it as fits.
  auto placed = [&](const RECT& rect, size_t offset) {
    std::memcpy(pages + offset, &rect, std::min<size_t>(sizeof rect, page - offset));
    return reinterpret_cast<LPARAM>(pages + offset);
  };
  const RECT fitting = {50, 40, 1250, 940};
  const struct {
    const char* what;
    LPARAM lParam;
    bool taken;
  } cases[] = {
      {"the scaled size on the screen", placed(fitting, 0), true},
      {"a few pixels more", placed({50, 40, 1262, 955}, 64), true},
      {"the old size", placed({50, 40, 850, 640}, 128), false},
      {"off every screen", placed({-30000, -30000, -28800, -29100}, 192), false},
      {"running into memory that cannot be read", placed(fitting, page - 8), false},
      {"memory that cannot be read", reinterpret_cast<LPARAM>(pages + page), false},
      {"freed memory", reinterpret_cast<LPARAM>(freed), false},
      {"null", 0, false},
      {"a small number", 0x10, false},
      {"the system's shared data", 0x7ffe0000, false},
  };
  for (const auto& c : cases) {
    const std::optional<RECT> place = suggestedPlace(c.lParam, current, 96, 144);
    EXPECT_EQ(place.has_value(), c.taken) << c.what;
    if (place && c.lParam == reinterpret_cast<LPARAM>(pages)) EXPECT_TRUE(*place == fitting) << describe(*place);
  }
  EXPECT_TRUE(scaledPlace(current, 96, 144) == (RECT{100, 100, 1300, 1000}));
  VirtualFree(pages, 0, MEM_RELEASE);
}

}  // namespace
