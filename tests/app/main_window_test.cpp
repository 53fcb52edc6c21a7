/*
 * Drives the editor's main window inside the test process with commands, key presses and window
 * messages, then checks the controls, the menu's check marks and the shared state in
 * documentState, secondCursor and undoHistory. The tests work on the same window and state, so
 * they start from a reset document where the text matters and toggle options back after changing
 * them. A command that opens a modal box blocks its caller, so a DialogAnswerer is set up before
 * the command; finish() then comes before its title and text are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "app/editor_state.h"
#include "app/format_menu.h"
#include "app/main_window.h"
#include "app/status_line.h"
#include "script/sent_ui_calls.h"
#include "version.h"
#include "document/document_state.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "script/run_on_ui_thread.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

// MF_BYCOMMAND also searches the submenus, so the id alone finds the item wherever it sits in the
// Format menu.
bool checked(int id) {
  return (GetMenuState(formatMenu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

TEST(MainWindow, LaysOutTheChildrenOnResize) {
  ensureEditorStarted();
  SetWindowPos(editor.mainWindow, nullptr, 0, 0, 640, 480, SWP_NOMOVE | SWP_NOZORDER);
  RECT client;
  GetClientRect(editor.mainWindow, &client);
  RECT edit = childRect(editControl), status = childRect(editor.statusLine);
  EXPECT_EQ(edit.left, 10);
  EXPECT_EQ(edit.top, 10);
  EXPECT_EQ(edit.right - edit.left, client.right - 20);
  // The 54 pixels are 10 above the text and 44 below it. With a client height of 400 the edit
  // control runs from 10 to 356 and the status line from 368 to 395, leaving a gap of 12 between
  // them and 5 at the bottom.
  EXPECT_EQ(edit.bottom - edit.top, client.bottom - 54);
  EXPECT_EQ(status.left, 10);
  EXPECT_EQ(status.top, client.bottom - 32);
  EXPECT_EQ(status.right - status.left, client.right - 20);
  EXPECT_EQ(status.bottom - status.top, 27);
}

// The strips around the text and between it and the status line are the
// window's own background, which has to be painted in the scroll bar colour.
TEST(MainWindow, PaintsTheStripsAroundTheControls) {
  ensureEditorStarted();
  RECT client;
  GetClientRect(editor.mainWindow, &client);
  HDC window = GetDC(editor.mainWindow);
  HDC memory = CreateCompatibleDC(window);
  // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(window, client.right, client.bottom);
  HGDIOBJ previous = SelectObject(memory, bitmap);
  // An unlikely colour laid down first, so a strip that the window leaves alone cannot pass for a
  // painted one.
  const COLORREF unpainted = RGB(1, 2, 3);
  HBRUSH fill = CreateSolidBrush(unpainted);
  FillRect(memory, &client, fill);
  SendMessageW(editor.mainWindow, WM_ERASEBKGND, reinterpret_cast<WPARAM>(memory), 0);
  const RECT edit = childRect(editControl);
  // One point in the top left margin, one in the gap below the text and one in the right margin.
  const POINT strip[] = {{5, 5}, {client.right / 2, edit.bottom + 5}, {client.right - 5, client.bottom / 2}};
  for (const POINT& point : strip)
    EXPECT_EQ(GetPixel(memory, point.x, point.y), GetNearestColor(memory, GetSysColor(COLOR_SCROLLBAR)))
        << point.x << "," << point.y;
  // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
  SelectObject(memory, previous);
  DeleteObject(fill);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(editor.mainWindow, window);
}

// Any process can send the message that asks the main window to run a
// call: only a call this process is sending runs, and once.
TEST(MainWindow, RunsOnlyTheCallsThisProcessSends) {
  ensureEditorStarted();
  int runs = 0;
  // A lambda without captures converts to a plain function pointer; the counter travels through
  // the context pointer instead.
  const UiCall call{[](void* count) { ++*static_cast<int*>(count); }, &runs};
  // Even a valid call in this very process is ignored when it did not come through runOnUiThread.
  // The two posted messages carry a bad and a null pointer, which must be turned down without
  // being read; they arrive only when pumpMessages runs.
  SendMessageW(editor.mainWindow, WM_USER, UM_CALL, reinterpret_cast<LPARAM>(&call));
  PostMessageW(editor.mainWindow, WM_USER, UM_CALL, static_cast<LPARAM>(0xDEADBEEF));
  PostMessageW(editor.mainWindow, WM_USER, UM_CALL, 0);
  pumpMessages();
  EXPECT_EQ(runs, 0);
  runOnUiThread(call);
  EXPECT_EQ(runs, 1);
  // From another thread, which waits while this one serves the call.
  std::atomic<bool> sent{false};
  std::thread sender([&] {
    runOnUiThread(call);
    sent = true;
  });
  // PeekMessageW delivers messages sent from other threads even though PM_NOREMOVE leaves the
  // posted ones queued. Without this loop the sender would wait for this thread while join waited
  // for the sender.
  for (MSG message; !sent; Sleep(1)) PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  sender.join();
  EXPECT_EQ(runs, 2);
  SendMessageW(editor.mainWindow, WM_USER, UM_CALL, reinterpret_cast<LPARAM>(&call));
  EXPECT_EQ(runs, 2) << "a call that has run is no longer known";
}

// Relies on the other tests leaving the options as they found them.
TEST(MainWindow, StartsWithTheDefaultOptionsChecked) {
  ensureEditorStarted();
  EXPECT_FALSE(checked(CMD_AUTO_LINE_WRAP));
  EXPECT_TRUE(checked(CMD_AUTO_RELOAD));
  EXPECT_TRUE(checked(CMD_SMART_HOME));
  EXPECT_TRUE(checked(CMD_FOLLOW_INDENT));
  EXPECT_TRUE(checked(CMD_SHOW_STATUS_BAR));
}

TEST(MainWindow, OptionTogglesFlipTheirBitAndCheckMark) {
  ensureEditorStarted();
  struct Case {
    int id, flag;
  } cases[] = {{CMD_AUTO_RELOAD, OPTION_AUTO_RELOAD},
               {CMD_FOLLOW_INDENT, OPTION_FOLLOW_INDENTATION},
               {CMD_SMART_HOME, OPTION_SMART_HOME},
               {CMD_SHOW_STATUS_BAR, OPTION_SHOW_STATUS_BAR}};
  for (const Case& c : cases) {
    // Compares with the state found, not with a fixed one, and the second command restores it for
    // later tests.
    const bool before = documentState.option(c.flag);
    command(c.id);
    EXPECT_EQ(documentState.option(c.flag), !before) << c.id;
    EXPECT_EQ(checked(c.id), !before) << c.id;
    command(c.id);
    EXPECT_EQ(documentState.option(c.flag), before) << c.id;
    EXPECT_EQ(checked(c.id), before) << c.id;
  }
}

TEST(MainWindow, ShowStatusBarHidesAndShowsTheLine) {
  ensureEditorStarted();
  ASSERT_TRUE(documentState.option(OPTION_SHOW_STATUS_BAR));
  command(CMD_SHOW_STATUS_BAR);
  EXPECT_FALSE(IsWindowVisible(editor.statusLine));
  command(CMD_SHOW_STATUS_BAR);
  EXPECT_TRUE(IsWindowVisible(editor.statusLine));
}

TEST(MainWindow, EveryCommandCountsAsHandled) {
  ensureEditorStarted();
  for (int id : {CMD_SELECT_ALL, 4242, 20000 + 999}) {
    // Cleared for each id, so that a 1 left by the previous command cannot satisfy the check.
    editor.commandHandled = 0;
    EXPECT_EQ(SendMessageW(editor.mainWindow, WM_COMMAND, id, 0), 1);
    EXPECT_EQ(editor.commandHandled, 1) << id;
  }
}

TEST(MainWindow, SelectAllSelectsTheWholeText) {
  resetDocument();
  setEditText(L"one\r\ntwo", 2, 2);
  command(CMD_SELECT_ALL);
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{0}, DWORD{8}));
  EXPECT_EQ(windowText(editor.statusLine), L"Li 1, col 1 to li 2, col4, 100%");
}

TEST(MainWindow, AcceleratorRunsItsCommandThroughTheLoop) {
  resetDocument();
  setEditText(L"abc", 1, 1);
  // Unlike the test above, this sends the key itself, so it also covers the accelerator table.
  pressKey(editControl, 'A', MODIFIER_CTRL);
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{0}, DWORD{3}));
}

// The second cursor's keys: F4 plants or swaps, Shift+F4 joins, Ctrl+Shift+A
// selects from it to the caret.
TEST(MainWindow, SecondCursorKeysRunTheirCommands) {
  resetDocument();
  setEditText(L"0123456789", 4, 4);
  pressKey(editControl, VK_F4);
  EXPECT_TRUE(secondCursor.active);
  EXPECT_EQ(secondCursor.position, 4);
  // With the second cursor at 4 and the caret at 8, the next F4 exchanges them. Ctrl+Shift+A then
  // selects from 4 to 8 and uses up the second cursor.
  SendMessageW(editControl, EM_SETSEL, 8, 8);
  pressKey(editControl, VK_F4);
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{4}, DWORD{4}));
  EXPECT_EQ(secondCursor.position, 8);
  pressKey(editControl, 'A', MODIFIER_CTRL | MODIFIER_SHIFT);
  const auto [start, end] = editSelection();
  EXPECT_EQ(std::min(start, end), 4u);
  EXPECT_EQ(std::max(start, end), 8u);
  EXPECT_FALSE(secondCursor.active);
  // Plants a new one, since the selection ended the last; otherwise Shift+F4 would have nothing to
  // end.
  pressKey(editControl, VK_F4);
  pressKey(editControl, VK_F4, MODIFIER_SHIFT);
  EXPECT_FALSE(secondCursor.active);
}

TEST(MainWindow, AboutBoxShowsNameAndVersion) {
  ensureEditorStarted();
  DialogAnswerer answer(pressButton(IDOK));
  command(CMD_ABOUT);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"About Welo");
  // rfind with position 0 looks only at the start, so this checks the prefix and leaves the rest
  // of the text open.
  EXPECT_EQ(answer.text().rfind(L"Welo\r\n\tVersion " WELO_VERSION_TEXT L"\r\n\t", 0), 0u) << answer.text();
}

// An edit control cannot gain or lose ES_AUTOHSCROLL after creation, so toggling the wrap replaces
// the window. Whatever the old control held has to be carried over, and handles kept from before
// the command are dead.
TEST(AutoLineWrap, ReCreationKeepsTextSelectionModifiedFlagAndHistory) {
  resetDocument();
  resetUndoHistory();
  typeText(L"hello world");
  SendMessageW(editControl, EM_SETSEL, 2, 7);
  switchCursor();  // plants a second cursor at 7
  // Selected again so that the exchange starts from 2 to 7 whatever planting the cursor did to the
  // selection.
  SendMessageW(editControl, EM_SETSEL, 2, 7);
  HWND before = editControl;
  const int wrapBefore = documentState.options & OPTION_AUTO_LINE_WRAP;

  command(CMD_AUTO_LINE_WRAP);

  EXPECT_NE(editControl, before);
  EXPECT_FALSE(IsWindow(before));
  EXPECT_NE(documentState.options & OPTION_AUTO_LINE_WRAP, wrapBefore);
  EXPECT_EQ(checked(CMD_AUTO_LINE_WRAP), documentState.option(OPTION_AUTO_LINE_WRAP));
  const LONG style = GetWindowLongW(editControl, GWL_STYLE);
  // Wrapping is the absence of the horizontal scroll style, hence the comparison with 0.
  EXPECT_EQ((style & ES_AUTOHSCROLL) == 0, documentState.option(OPTION_AUTO_LINE_WRAP));
  EXPECT_EQ(editText(), L"hello world");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{2}, DWORD{7}));
  EXPECT_TRUE(isModified(editControl));
  EXPECT_EQ(GetFocus(), editControl);
  EXPECT_TRUE(secondCursor.active);
  EXPECT_EQ(secondCursor.position, 7);

  command(CMD_UNDO);  // the history survived the exchange
  EXPECT_EQ(editText(), L"");
  // A second exchange, which returns the option to the value it had at the start.
  command(CMD_AUTO_LINE_WRAP);
  EXPECT_EQ(documentState.options & OPTION_AUTO_LINE_WRAP, wrapBefore);
}

// Filling the new control with the text must not make an unchanged document look edited.
TEST(AutoLineWrap, UnmodifiedStaysUnmodified) {
  resetDocument();
  setEditText(L"text");
  setModified(editControl, false);
  command(CMD_AUTO_LINE_WRAP);
  EXPECT_FALSE(isModified(editControl));
  command(CMD_AUTO_LINE_WRAP);
}

TEST(Closing, UnmodifiedDocumentClosesWithoutAQuestion) {
  resetDocument();
  // Takes away a quit message left over from earlier, so that the one found below comes from this
  // WM_CLOSE.
  takeQuitMessage();
  SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0);
  EXPECT_TRUE(takeQuitMessage());
  // The later tests go on using this window, so closing must not destroy it.
  EXPECT_TRUE(IsWindow(editor.mainWindow)) << "closing only ends the loop";
}

TEST(Closing, CancelKeepsTheWindowAndTheText) {
  resetDocument();
  takeQuitMessage();
  typeText(L"keep me");
  DialogAnswerer answer(pressButton(IDCANCEL));
  // The question runs inside this call, which returns once the box is answered. The result 1 goes
  // with a refused close, and no quit message may follow.
  EXPECT_EQ(SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0), 1);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Question");
  EXPECT_EQ(answer.text(), L"Do you want to save changes to Untitled before closing?");
  EXPECT_FALSE(takeQuitMessage());
  EXPECT_EQ(editText(), L"keep me");
  EXPECT_TRUE(isModified(editControl));
}

// The counterpart of Cancel: the text is still modified, yet the answer No lets the quit message
// through.
TEST(Closing, NoDiscardsAndCloses) {
  resetDocument();
  takeQuitMessage();
  typeText(L"throw away");
  DialogAnswerer answer(pressButton(IDNO));
  SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0);
  ASSERT_TRUE(answer.finish());
  EXPECT_TRUE(takeQuitMessage());
}

TEST(NewDocument, EmptiesTheTextAndForgetsTheHistory) {
  resetDocument();
  setEditText(L"old");
  setModified(editControl, false);
  SendMessageW(editor.mainWindow, WM_COPYDATA, 0, 0);  // harmless: no data
  typeText(L"x");
  switchCursor();
  // Typing marked the document as modified. With the flag cleared, the command asks nothing, which
  // matters because no answerer is waiting here.
  setModified(editControl, false);
  command(CMD_NEW);
  EXPECT_EQ(editText(), L"");
  EXPECT_FALSE(secondCursor.active);
  // Text, second cursor and undo steps from the old document must all be gone, with a first
  // snapshot due for the new one.
  EXPECT_EQ(undoHistory.top, 0);
  EXPECT_TRUE(undoHistory.snapshotPending);
  EXPECT_EQ(windowText(editor.mainWindow), L"Untitled - Welo");
}

TEST(NewDocument, CancelInTheQuestionKeepsTheText) {
  resetDocument();
  typeText(L"unsaved");
  setDocumentPath(L"C:\\notes\\plan.txt");
  DialogAnswerer answer(pressButton(IDCANCEL));
  command(CMD_NEW);
  ASSERT_TRUE(answer.finish());
  // The question shows the file name without its folder, and its ending names the action that was
  // asked for, here a new document instead of closing.
  EXPECT_EQ(answer.text(), L"Do you want to save changes to plan.txt before starting a new document?");
  EXPECT_EQ(editText(), L"unsaved");
}

}  // namespace
