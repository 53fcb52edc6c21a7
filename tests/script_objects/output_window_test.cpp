/*
 * Tests the windows that a script opens with output(), from both sides: Win32 calls on the handles
 * from scriptWindows(), and Lua expressions read back with luaValue(). The snippets store the
 * script's handle in a global such as h, so that later runLua and luaValue calls can reach the
 * same window. Tests mostly pick a window by its position in the list, which is the order of
 * opening until a close moves an entry. The later tests cover the parts that depend on timing:
 * focus, waiting keys, and scripts that run in the background while the test thread waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_state.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "editing/undo_history.h"
#include "objects_fixture.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

using OutputWindow = ObjectsTest;

// The whole title must match. With equal titles the first in list order wins, and a null handle
// means no open window has it.
HWND windowTitled(const std::wstring& title) {
  for (HWND window : scriptWindows())
    if (windowText(window) == title) return window;
  return nullptr;
}

TEST_F(OutputWindow, ShowsLabelTextAndTitleAndJoinsTheList) {
  ASSERT_EQ(runLua("h = output('The label', 'one\\r\\ntwo\\tend', 'The title')"), std::nullopt);
  ASSERT_EQ(scriptWindows().size(), 1u);
  HWND window = scriptWindows()[0];
  HWND text = fieldOf(window);
  EXPECT_EQ(windowText(window), L"The title");
  EXPECT_EQ(windowText(GetDlgItem(window, IDC_SCRIPT_LABEL)), L"The label");
  EXPECT_EQ(windowText(text), L"one\r\ntwo\tend");
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindow(window, GW_OWNER), editor.mainWindow);
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  EXPECT_EQ(SendMessageW(text, EM_GETLIMITTEXT, 0, 0), 0x4000000);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)), editor.editorFont);
  EXPECT_EQ(luaValue("type(h)"), "edithandle");
  EXPECT_EQ(luaValue("h.hwnd == window.edit.hwnd"), "false");
  // Lines count from 1 and come without their line break: "one\r\ntwo\tend" gives "two\tend" for
  // index 2.
  EXPECT_EQ(luaValue("h[2]"), "two\tend");
  EXPECT_EQ(luaValue("h.readOnly"), "true");
  EXPECT_EQ(luaValue("h.closed"), "false");

  // The first window is still open here, so the new one is looked up by title and not taken from
  // position 0.
  ASSERT_EQ(runLua("output('label', 'text')"), std::nullopt);
  EXPECT_TRUE(windowTitled(L"Output")) << "the default title";
}

// A title of tens of millions of characters went to the X server whole and
// ended the program there; the fuzzer met it. One line's worth is kept.
TEST_F(OutputWindow, AVeryLongTitleIsCut) {
  ASSERT_EQ(runLua("output('The label', 'text', ('t'):rep(20000000))"), std::nullopt);
  ASSERT_EQ(scriptWindows().size(), 1u);
  EXPECT_EQ(windowText(scriptWindows()[0]), std::wstring(1024, L't'));
}

TEST_F(OutputWindow, RefusesMissingTexts) {
  // value_or("") turns a run without an error into an empty text, so the search fails the
  // expectation instead of reading an empty optional.
  EXPECT_NE(runLua("output('label')").value_or("").find("bad argument #2 to 'output' (string expected"),
            std::string::npos);
  EXPECT_NE(runLua("output()").value_or("").find("bad argument #1 to 'output'"), std::string::npos);
  // Neither refused call may leave a half-made window in the list.
  EXPECT_TRUE(scriptWindows().empty());
}

TEST_F(OutputWindow, ScriptEditsOfItsTextLeaveTheDocumentAndUndoAlone) {
  setEditText(L"document", 0, 0);
  // Taken after the document is set, so that only what the script does can make a difference.
  const int top = undoHistory.top;
  // The text goes from "abc" to "Xabc", then "XabcZ"; setting selStart leaves it alone, and the
  // last line reads it back and adds "!". Insertion, appending, selection and whole replacement
  // are thus all covered.
  ASSERT_EQ(runLua("h = output('label', 'abc')\n"
                      "h:insert('X', 1)\n"
                      "h:append('Z')\n"
                      "h.selStart = 2\n"
                      "h.text = h.text .. '!'"),
            std::nullopt);
  EXPECT_EQ(windowText(fieldOf(scriptWindows()[0])), L"XabcZ!");
  EXPECT_EQ(undoHistory.top, top);
  EXPECT_EQ(editText(), L"document");
  EXPECT_FALSE(isModified(editControl));
}

// Every write to the text of a window that is gone says so.
TEST_F(OutputWindow, WritesToAClosedWindowSayItIsClosed) {
  ASSERT_EQ(runLua("h = output('label', 'abc')\nh:close()"), std::nullopt);
  ASSERT_EQ(luaValue("h.closed"), "true");
  // Each write runs as a snippet of its own, because the first error would end a shared one and
  // leave the rest untried.
  for (const char* code : {"h.text = 'x'", "h.selectedText = 'x'", "h:insert('x', 1)", "h:append('x')"}) {
    const std::optional<std::string> error = runLua(code);
    ASSERT_TRUE(error) << code;
    EXPECT_NE(error->find("the window is closed"), std::string::npos) << code << ": " << *error;
  }
}

// Only a first result of exactly false keeps the window open. No result, another value or an error
// lets it close; "return nil, false" closes too, since the second result does not count.
TEST_F(OutputWindow, OnCloseDecidesWhetherItCloses) {
  const struct {
    const char* body;
    bool closes;
  } cases[] = {
      {"return false", false}, {"return true", true}, {"", true},
      {"return 5", true},      {"return nil, false", true}, {"error('no closing')", true},
  };
  for (const auto& c : cases) {
    // The body stands last before "end" because Lua 5.1 allows return only as the final statement
    // of a block.
    ASSERT_EQ(runLua(std::string("h = output('label', 'text')\n"
                                    "h.onClose = function(self) closedWith = self; ") +
                        c.body + " end\nh:close()"),
              std::nullopt)
        << c.body;
    pumpMessages();
    EXPECT_EQ(luaValue("type(closedWith)"), "edithandle") << c.body;
    EXPECT_EQ(luaValue("closedWith.hwnd == h.hwnd"), "true") << c.body;
    EXPECT_EQ(luaValue("h.closed"), c.closes ? "true" : "false") << c.body;
    // After "return false" the window is still open and would refuse again, so the handler is
    // removed before closing. The result is ignored, as in the other cases the window has already
    // gone.
    runLua("h.onClose = nil; h:close(); closedWith = nil");
    closeScriptWindows();  // the error window, if any
  }
}

TEST_F(OutputWindow, EscapeAndTheCloseButtonAskOnCloseToo) {
  // The first request makes asked 1, and 1 > 1 is false, so Escape is refused. The second makes it
  // 2, so the button's click closes the window.
  ASSERT_EQ(runLua("asked = 0\n"
                      "h = output('label', 'text')\n"
                      "h.onClose = function() asked = asked + 1; return asked > 1 end"),
            std::nullopt);
  HWND window = scriptWindows()[0];
  SetFocus(fieldOf(window));
  feedMessage(fieldOf(window), WM_KEYDOWN, VK_ESCAPE);
  feedMessage(fieldOf(window), WM_KEYUP, VK_ESCAPE);
  pumpMessages();
  EXPECT_EQ(luaValue("asked"), "1");
  EXPECT_TRUE(IsWindow(window));
  SendMessageW(GetDlgItem(window, IDCANCEL), BM_CLICK, 0, 0);
  pumpMessages();
  EXPECT_EQ(luaValue("asked"), "2");
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(scriptWindows().empty());
  // The system hands the activation back through X events, which a loaded
  // machine may deliver late.
  EXPECT_TRUE(waitUntil([] { return GetFocus() == editControl; }, 2000));
}

// With the list [first, second, third], closing first puts third in its place: [third, second].
// Closing second, by then the last entry, moves nothing.
TEST_F(OutputWindow, ClosingMovesTheLastWindowIntoTheGap) {
  ASSERT_EQ(runLua("first = output('1', 'a', 'first')\n"
                      "second = output('2', 'b', 'second')\n"
                      "third = output('3', 'c', 'third')"),
            std::nullopt);
  const std::vector<HWND> opened = scriptWindows();
  ASSERT_EQ(opened.size(), 3u);
  ASSERT_EQ(runLua("first:close()"), std::nullopt);
  EXPECT_EQ(scriptWindows(), (std::vector<HWND>{opened[2], opened[1]}));
  ASSERT_EQ(runLua("second:close()"), std::nullopt);
  EXPECT_EQ(scriptWindows(), (std::vector<HWND>{opened[2]}));
}

TEST_F(OutputWindow, AnyNumberOfWindowsFitTheList) {
  ASSERT_EQ(runLua("for i = 1, 20 do output('label', 'text ' .. i, 'window ' .. i) end"), std::nullopt);
  const std::vector<HWND> opened = scriptWindows();
  ASSERT_EQ(opened.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(windowText(opened[i]), L"window " + std::to_wstring(i + 1));
  closeScriptWindows();
  EXPECT_TRUE(scriptWindows().empty());
}

TEST_F(OutputWindow, HandlersAreReleasedWhenReplacedAndWhenTheWindowGoes) {
  // The table's weak keys do not keep a handler alive, so after a full collection it lists just
  // the handlers something else still holds. After the replacement that is the second one; after
  // the close, none. The entries are counted with pairs because # does not see function keys.
  ASSERT_EQ(runLua("kept = setmetatable({}, {__mode = 'k'})\n"
                      "local function watched() local f = function() end; kept[f] = true; return f end\n"
                      "h = output('label', 'text')\n"
                      "h.onClose = watched()\n"
                      "h.onClose = watched()\n"
                      "collectgarbage()\n"
                      "countAfterReplace = 0; for _ in pairs(kept) do countAfterReplace = countAfterReplace + 1 end\n"
                      "h:close()\n"
                      "collectgarbage()\n"
                      "countAfterClose = 0; for _ in pairs(kept) do countAfterClose = countAfterClose + 1 end"),
            std::nullopt);
  EXPECT_EQ(luaValue("countAfterReplace"), "1");
  EXPECT_EQ(luaValue("countAfterClose"), "0");
  EXPECT_EQ(luaValue("h.closed"), "true");
  EXPECT_EQ(luaValue("h.onClose"), "nil");
  // Unlike a write to the text, setting onClose on a closed window raises no error; the value is
  // dropped and reads back as nil.
  EXPECT_EQ(runLua("h.onClose = function() end"), std::nullopt) << "a closed window keeps nothing";
  EXPECT_EQ(luaValue("h.onClose"), "nil");
}

TEST_F(OutputWindow, FocusBringsItForwardAndCtrlTabCycles) {
  ASSERT_EQ(runLua("a = output('1', 'a', 'A')\nb = output('2', 'b', 'B')"), std::nullopt);
  const std::vector<HWND> opened = scriptWindows();
  ASSERT_EQ(luaValue("a:focus() == a"), "true");
  pumpMessages();
  EXPECT_EQ(GetForegroundWindow(), opened[0]);
  // Ctrl+Tab from the first window goes to the second, then the main window.
  const auto ctrlTab = [] {
    // The key goes to whichever control has the focus at that moment, since each step moves it to
    // another window.
    pressKey(GetFocus(), VK_TAB, MODIFIER_CTRL);
    return GetForegroundWindow();
  };
  EXPECT_EQ(ctrlTab(), opened[1]);
  EXPECT_EQ(ctrlTab(), editor.mainWindow);
}

// Keys the user typed before a script window opens (while a script held the
// editor, say) still go into the text: the window opens without the focus.
TEST_F(OutputWindow, KeysTypedAheadGoWhereTheyWereTyped) {
  // SendInput delivers to the focused window in the foreground, so the editor must hold both
  // before the key is sent.
  SetForegroundWindow(editor.mainWindow);
  SetFocus(editControl);
  pumpMessages();
  INPUT keys[2] = {};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = 'Q';
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  // Waits for the key without taking it from the queue.
  for (int i = 0; i < 2000 && HIWORD(GetQueueStatus(QS_KEY)) == 0; ++i) Sleep(1);
  // The high word tells what is in the queue now, while the low word tells only what was added
  // since the last call. The key must still be waiting when output runs, or the test would prove
  // nothing.
  ASSERT_NE(HIWORD(GetQueueStatus(QS_KEY)), 0);
  ASSERT_EQ(runLua("output('label', 'opened while keys wait')"), std::nullopt);
  ASSERT_EQ(scriptWindows().size(), 1u);
  EXPECT_TRUE(IsWindowVisible(scriptWindows()[0]));
  EXPECT_EQ(GetFocus(), editControl);
  // The key is handled only during this wait, after the window has opened, and still reaches the
  // document. No Shift is down, so 'Q' types a lower-case q.
  EXPECT_TRUE(waitUntil([] { return editText() == L"q"; }, 2000)) << std::string(editText().begin(), editText().end());

  // The queue has been emptied by now, so this window does take the focus, which lands on one of
  // its child controls.
  ASSERT_EQ(runLua("output('label', 'opened with no key waiting')"), std::nullopt);
  EXPECT_EQ(GetParent(GetFocus()), scriptWindows()[1]);
}

TEST_F(OutputWindow, ABackgroundScriptsWindowBelongsToTheUiThread) {
  // The globals outlive a test, so done is cleared before the run and again at the end. The script
  // sets it last: once it reads true, the window exists and the append is complete.
  ASSERT_EQ(runLua("done = nil\n"
                      "executeInBackground(function()\n"
                      "  h = output('label', 'from the background')\n"
                      "  h:append('!')\n"
                      "  done = true\n"
                      "end)"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([] { return luaValue("done") == "true"; }));
  ASSERT_EQ(scriptWindows().size(), 1u);
  HWND window = scriptWindows()[0];
  // A window belongs to the thread that created it, so this shows that the background script had
  // the test's own thread create it.
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
  EXPECT_EQ(windowText(fieldOf(window)), L"from the background!");
  runLua("done = nil");
}

// The run lends the UI thread the lock while it closes the window, so onClose
// is asked at once and the window is gone when close returns.
TEST_F(OutputWindow, ABackgroundCloseAsksOnCloseAtOnce) {
  // closedInRun is read straight after close inside the background run. Were the close merely
  // queued, it would be false and the wait below would time out. The handler returns nothing,
  // which allows the close.
  ASSERT_EQ(runLua("asked = 0; closedInRun = nil\n"
                      "h = output('label', 'text')\n"
                      "h.onClose = function() asked = asked + 1 end\n"
                      "executeInBackground(function() h:close(); closedInRun = h.closed end)"),
            std::nullopt);
  ASSERT_TRUE(waitUntil([] { return luaValue("closedInRun") == "true"; }));
  EXPECT_TRUE(scriptWindows().empty());
  EXPECT_EQ(luaValue("asked"), "1");
  runLua("closedInRun = nil");
}

}  // namespace
