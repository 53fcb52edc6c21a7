// Every window the editor opens lies on the screen, and the search and
// go-to-line dialogs leave the selection in view. This program runs once more
// with the screen at 144 DPI (tests/support/at_dpi.sh).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/editor_state.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "script_objects/modeless_dialog_list.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/script_snippets.h"

namespace {

std::string describe(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

// MONITOR_DEFAULTTONEAREST yields a monitor even for a window that lies outside all of them, so
// such a window is measured against the nearest one. cbSize has to be set before the call, or
// GetMonitorInfoW fails and the area stays all zero.
RECT workArea(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
  return monitor.rcWork;
}

// Edges may touch: a right edge of 1920 fits an area that ends at 1920, because the right and
// bottom of a RECT are exclusive.
bool inside(const RECT& inner, const RECT& outer) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Where the window and every control it shows lie that is not on the screen.
std::vector<std::string> partsOffScreen(HWND window) {
  const RECT area = workArea(window);
  std::vector<std::string> off;
  RECT r;
  GetWindowRect(window, &r);
  if (!inside(r, area)) off.push_back("the window at " + describe(r));
  // Walks the direct children only; a control nested in another control is not measured.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    // IsWindowVisible is also false while a parent is hidden, so the window must already be shown,
    // or its controls would all be skipped.
    if (!IsWindowVisible(child)) continue;
    GetWindowRect(child, &r);
    if (!inside(r, area)) off.push_back("control " + std::to_string(GetDlgCtrlID(child)) + " at " + describe(r));
  }
  return off;
}

// The newest modeless script window, once it is there.
HWND newestScriptWindow() {
  // The background error can put up its window after runLua has returned, hence the wait. If the
  // list is still empty afterwards, null lets the caller's assertion fail instead of back()
  // reading an empty vector.
  waitUntil([] { return !modelessDialogs.windows.empty(); });
  return modelessDialogs.windows.empty() ? nullptr : modelessDialogs.windows.back();
}

// newestScriptWindow needs an empty list at the start, or it would return at once with an older
// window. TearDown runs even after a failed ASSERT, so a window left open does not reach the next
// test.
class WindowsFitTheScreen : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    closeScriptWindows();
  }
  void TearDown() override { closeScriptWindows(); }
};

TEST_F(WindowsFitTheScreen, EveryWindowAndItsControls) {
  SCOPED_TRACE("at " + std::to_string(editor.dpi) + " DPI");
  EXPECT_EQ(partsOffScreen(editor.mainWindow), std::vector<std::string>{}) << "the main window";

  const struct {
    const char* what;
    std::function<void()> open;
  } modal[] = {
      {"Go to line", [] { command(CMD_GO_TO_LINE); }},
      {"Find", [] { command(CMD_FIND); }},
      {"Search and replace", [] { command(CMD_REPLACE); }},
      {"prompt", [] { runLua("prompt('Your name?', 'me', 'Prompt', {'you', 'them'})"); }},
      {"modal choice", [] { runLua("choice('Pick one', {'a', 'b'}, 'Choice')"); }},
  };
  for (const auto& c : modal) {
    // Starts non-empty so that a dialog whose callback never ran cannot pass for one with nothing
    // off the screen.
    std::vector<std::string> off = {"never shown"};
    // The answerer has to exist before c.open(), which returns only once the modal dialog has
    // closed. Posting the cancel, rather than sending it, lets the callback finish before the
    // dialog goes away.
    DialogAnswerer answer([&off](HWND dialog) {
      off = partsOffScreen(dialog);
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    });
    c.open();
    ASSERT_TRUE(answer.finish()) << c.what;
    EXPECT_EQ(off, std::vector<std::string>{}) << c.what;
  }

  const struct {
    const char* what;
    const char* code;
  } modeless[] = {
      {"output", "output('Lines:', 'one\\r\\ntwo', 'Output')"},
      {"modeless choice", "choice('Pick one', {'a', 'b'}, 'Choice', true)"},
      {"Script error", "executeInBackground(function() error('a long message ' .. string.rep('word ', 60)) end)"},
  };
  for (const auto& c : modeless) {
    ASSERT_EQ(runLua(c.code), std::nullopt) << c.what;
    HWND window = newestScriptWindow();
    ASSERT_TRUE(window) << c.what;
    EXPECT_EQ(partsOffScreen(window), std::vector<std::string>{}) << c.what;
    // Closes this case's window so that the next round waits for its own.
    closeScriptWindows();
  }
}

// The rows the selection covers on the screen, from where the control puts
// its characters.
RECT selectedRows() {
  DWORD start = 0, end = 0;
  SendMessageW(editControl, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  const LRESULT first = SendMessageW(editControl, EM_POSFROMCHAR, start, 0);
  // The end of a selection is exclusive, so its last character is at end - 1; an empty selection
  // has none and uses the caret position itself.
  const LRESULT last = SendMessageW(editControl, EM_POSFROMCHAR, end > start ? end - 1 : end, 0);
  const TEXTMETRICW metrics = fontMetricsOf(editControl);
  // The message packs both coordinates into one value as 16-bit halves. The casts to short keep
  // the sign of a position scrolled above or left of the control.
  POINT corners[2] = {{static_cast<short>(LOWORD(first)), static_cast<short>(HIWORD(first))},
                      {static_cast<short>(LOWORD(last)), static_cast<short>(HIWORD(last) + metrics.tmHeight)}};
  // From client to screen coordinates, the ones GetWindowRect gives for the dialogs.
  MapWindowPoints(editControl, nullptr, corners, 2);
  return {corners[0].x, corners[0].y, corners[1].x + metrics.tmAveCharWidth, corners[1].y};
}

int firstVisibleRow() { return static_cast<int>(SendMessageW(editControl, EM_GETFIRSTVISIBLELINE, 0, 0)); }

// Takes the height of the current selection as the height of one row, so the selection must be
// empty or within a single row. A text area 410 high with rows of 16 gives 25; the row cut off at
// the bottom is not counted.
int visibleRows() {
  RECT format;
  SendMessageW(editControl, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
  const RECT first = selectedRows();
  return (format.bottom - format.top) / std::max<LONG>(1, first.bottom - first.top);
}

// With the selection on the first and on the last row in view, and after
// Find selected a match, each dialog opens clear of it.
TEST_F(WindowsFitTheScreen, DialogsLeaveTheSelectionInView) {
  SCOPED_TRACE("at " + std::to_string(editor.dpi) + " DPI");
  std::wstring text;
  // Many more lines than fit in view, so the bottom visible row has text to select.
  for (int line = 1; line <= 300; ++line) text += L"line " + std::to_wstring(line) + L" of the text\r\n";
  setEditText(text);
  const struct {
    const char* what;
    int command;
  } dialogs[] = {
      {"Go to line", CMD_GO_TO_LINE}, {"Find", CMD_FIND}, {"Search and replace", CMD_REPLACE}};
  for (const auto& d : dialogs) {
    for (bool top : {true, false}) {
      SCOPED_TRACE(std::string(d.what) + (top ? ", selection on the top row" : ", on the bottom row"));
      // Puts row 0 at the top and leaves an empty selection, which visibleRows() below relies on
      // for its row height.
      SendMessageW(editControl, EM_SETSEL, 0, 0);
      SendMessageW(editControl, EM_SCROLLCARET, 0, 0);
      const int row = top ? 0 : visibleRows() - 1;
      const int start = rowStart(editControl, firstVisibleRow() + row);
      // Selects three characters after "line ": "1 o" on row 0, or "25 " on row 24.
      SendMessageW(editControl, EM_SETSEL, start + 5, start + 8);
      const RECT selection = selectedRows();
      RECT dialog = {};
      DialogAnswerer answer([&dialog](HWND box) {
        GetWindowRect(box, &dialog);
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      });
      command(d.command);
      ASSERT_TRUE(answer.finish());
      // Rectangles that only touch do not intersect. A rectangle left at zero would not either,
      // which is why finish() is asserted first.
      RECT common;
      EXPECT_FALSE(IntersectRect(&common, &dialog, &selection))
          << "dialog " << describe(dialog) << " covers the selection " << describe(selection);
      EXPECT_TRUE(inside(dialog, workArea(editor.mainWindow))) << describe(dialog);
    }
  }
  // Find has just selected a match on the first row in view.
  SendMessageW(editControl, EM_SETSEL, 0, 0);
  SendMessageW(editControl, EM_SCROLLCARET, 0, 0);
  DialogAnswerer typed([](HWND box) {
    SetDlgItemTextW(box, IDC_SEARCH_TEXT, L"of the");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  command(CMD_FIND);
  ASSERT_TRUE(typed.finish());
  ASSERT_EQ(editSelection(), std::make_pair(DWORD(7), DWORD(13)));
  const RECT match = selectedRows();
  RECT dialog = {};
  DialogAnswerer again([&dialog](HWND box) {
    GetWindowRect(box, &dialog);
    PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
  });
  command(CMD_FIND);
  ASSERT_TRUE(again.finish());
  RECT common;
  EXPECT_FALSE(IntersectRect(&common, &dialog, &match)) << describe(dialog) << " over " << describe(match);
  resetDocument();
}

}  // namespace
