#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/editor_state.h"
#include "editing/clipboard.h"
#include "editing/edit_control.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "objects_fixture.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "search/search_settings.h"
#include "support/editor_fixture.h"

namespace {

using EditHandle = ObjectsTest;

// Evaluates an expression on window.edit, bound as e.
std::string onEdit(const std::string& expression) {
  // Wrapping the expression in a function binds e without leaving a global behind. Only
  // expressions fit here; assignments are statements and go through runOnEdit.
  return luaValue("(function(e) return " + expression + " end)(window.edit)");
}

std::optional<std::string> runOnEdit(const std::string& code) {
  return runLua("local e = window.edit\n" + code);
}

// The two kinds of control an edit handle wraps: the document and the text
// of an output window.
struct EditTarget {
  std::string handle;  // a Lua expression for the object
  HWND control;

  std::string value(const std::string& expression) const {
    return luaValue("(function(e) return " + expression + " end)(" + handle + ")");
  }
  std::optional<std::string> run(const std::string& code) const {
    return runLua("local e = " + handle + "\n" + code);
  }
  // Sets the text past the script layer, so that each case starts from a known text and selection
  // whatever the case before it did.
  void set(const std::wstring& text, DWORD start = 0, DWORD end = 0) const {
    SetWindowTextW(control, text.c_str());
    SendMessageW(control, EM_SETSEL, start, end);
  }
  std::wstring text() const { return windowText(control); }
  std::pair<DWORD, DWORD> selection() const {
    DWORD start = 0, end = 0;
    // The positions are fetched through pointers because the message's return value has only 16
    // bits for each.
    SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
};

std::vector<EditTarget> editTargets() {
  // Has to run before the list below is built, which takes the newest script window as the output
  // window.
  EXPECT_EQ(runLua("outputText = output('label', '')"), std::nullopt);
  return {{"window.edit", editControl}, {"outputText", fieldOf(scriptWindows().back())}};
}

TEST_F(EditHandle, ReadsTheCaretAndSelection) {
  for (const EditTarget& e : editTargets()) {
    SCOPED_TRACE(e.handle);
    // The caret stands at 2 for the control, which scripts read as 3.
    e.set(L"abc", 2, 2);
    EXPECT_EQ(e.value("e.selStart"), "3");
    EXPECT_EQ(e.value("e.selEnd"), "3");
    EXPECT_EQ(e.value("e.currentLine"), "1");
    EXPECT_EQ(e.value("e.lineCount"), "1");
    EXPECT_EQ(e.value("#e"), "1");
    EXPECT_EQ(e.value("e.selText"), "") << "an empty selection reads as the empty string";

    e.set(L"abc", 1, 3);
    EXPECT_EQ(e.value("e.selectionStart"), "2");
    EXPECT_EQ(e.value("e.selectionEnd"), "4");
    EXPECT_EQ(e.value("e.selText"), "bc");
    EXPECT_EQ(e.value("e.selectedText"), "bc");
    EXPECT_EQ(e.value("e.text"), "abc");

    e.set(L"");
    EXPECT_EQ(e.value("e.text"), "nil");
    EXPECT_EQ(e.value("e.lineCount"), "1");
    EXPECT_EQ(e.value("e[1]"), "nil");
  }
}

// Key 0 means the line with the caret. "one" and its break take 5 characters and the empty line's
// break 2 more, so 7 is the start of "three". Negative keys count from the end, an empty line
// reads as nil just like a missing one, and a numeric string works as a number.
TEST_F(EditHandle, ReadsLinesByNumber) {
  const struct {
    const char* key;
    const char* line;
  } cases[] = {
      {"1", "one"}, {"2", "nil"}, {"3", "three"}, {"0", "three"}, {"-1", "four"},
      {"-4", "one"}, {"5", "nil"}, {"-5", "nil"}, {"'3'", "three"},
  };
  for (const EditTarget& e : editTargets()) {
    e.set(L"one\r\n\r\nthree\r\nfour", 7, 7);  // the caret on line 3
    for (const auto& c : cases)
      EXPECT_EQ(e.value(std::string("e[") + c.key + "]"), c.line) << e.handle << " " << c.key;
  }
}

TEST_F(EditHandle, ReadsALineLongerThanOneLineMessageCarries) {
  // EM_GETLINE takes its buffer size in 16 bits, so one message brings at most 65,535 characters;
  // a line of 70,000 has to be read some other way.
  const std::wstring longLine(70000, L'x');
  setEditText(L"a\r\n" + longLine + L"\r\nb");
  EXPECT_EQ(onEdit("#e[2]"), "70000");
  EXPECT_EQ(onEdit("e[3]"), "b");
}

// Every case starts with "bc" selected, 1 to 3 for the control. A negative position counts back
// from the end, so -1 in "abc" is 2, just before the c. Positions outside the text are moved to
// its nearest end, while 0 is refused, as RefusedWritesChangeNothing shows.
TEST_F(EditHandle, WritesSelectionPositions) {
  const struct {
    const char* code;
    DWORD start, end;
  } cases[] = {
      {"e.selStart = -1", 2, 3},   // before the c; the caret stays at the old end
      {"e.selEnd = -1", 1, 2},     // from the old start to before the c
      {"e.selStart = 1", 0, 3},
      {"e.selectionEnd = 2", 1, 1},
      {"e.selEnd = 99", 1, 3},     // clamped to the end
      {"e.selStart = -99", 0, 3},  // not before the start
  };
  for (const EditTarget& e : editTargets()) {
    for (const auto& c : cases) {
      e.set(L"abc", 1, 3);
      ASSERT_EQ(e.run(c.code), std::nullopt) << e.handle << " " << c.code;
      EXPECT_EQ(e.selection(), std::make_pair(c.start, c.end)) << e.handle << " " << c.code;
    }
  }
}

// Each line break counts as two characters, so the lines start at 0, 5 and 10. Line -1 is the last
// and -3 the first of three.
TEST_F(EditHandle, CurrentLineMovesTheCaretToALineStart) {
  const struct {
    const char* code;
    DWORD caret;
  } cases[] = {
      {"e.currentLine = 2", 5}, {"e.currentLine = -1", 10}, {"e.currentLine = -3", 0},
      {"e.currentLine = 4", 1},  // no such line: the caret stays
  };
  for (const EditTarget& e : editTargets()) {
    for (const auto& c : cases) {
      e.set(L"one\r\ntwo\r\nthree", 1, 1);
      ASSERT_EQ(e.run(c.code), std::nullopt) << e.handle << " " << c.code;
      EXPECT_EQ(e.selection(), std::make_pair(c.caret, c.caret)) << e.handle << " " << c.code;
    }
  }
}

// insert and replace are one function, so the arguments decide where the selection ends up. With a
// range such as 1 to 3, the old selection is set again and clamped: 1 to 2 becomes 1 to 1 once
// only "c" is left. Where start and end are the same, the caret goes behind the new text: 42 is
// written as two characters at 1, which puts it at 3. Unlike in selStart, -1 here means the very
// end.
TEST_F(EditHandle, InsertReplaceAndAppend) {
  const struct {
    const char* code;
    const wchar_t* text;
    DWORD start, end;  // the selection afterwards; the text started as abc with b selected
  } cases[] = {
      {"e:insert('X', -1)", L"abcX", 4, 4},
      {"e:insert('X', 1)", L"Xabc", 1, 1},
      {"e:replace('Z', 1, 3)", L"Zc", 1, 2},  // the old selection positions are set again
      {"e:insert('X')", L"aXc", 2, 2},        // no position: the selection is replaced
      {"e:insert(42, 2, 2)", L"a42bc", 3, 3},
      {"e:insert('', 1, 3)", L"c", 1, 1},
      {"e:append('!')", L"abc!", 4, 4},
      {"e.selText = 'XY'", L"aXYc", 3, 3},
      {"e.text = 'long text'", L"long text", 1, 2},  // the selection is kept
      {"e.text = 'q'", L"q", 1, 1},                  // ... clamped to the new length
  };
  for (const EditTarget& e : editTargets()) {
    for (const auto& c : cases) {
      e.set(L"abc", 1, 2);
      ASSERT_EQ(e.run(c.code), std::nullopt) << e.handle << " " << c.code;
      EXPECT_EQ(e.text(), c.text) << e.handle << " " << c.code;
      EXPECT_EQ(e.selection(), std::make_pair(c.start, c.end)) << e.handle << " " << c.code;
    }
  }
}

TEST_F(EditHandle, MethodsReturnTheObjectButNothingForUnusableText) {
  setEditText(L"abc");
  EXPECT_EQ(onEdit("e:insert('x', 1) == e"), "true");
  EXPECT_EQ(onEdit("e:append('y') == e"), "true");
  // Text that is neither a string nor a number raises no error; the call returns nothing instead
  // of the object and leaves the text alone, as the last check confirms.
  EXPECT_EQ(onEdit("select('#', e:insert({}, 1))"), "0");
  EXPECT_EQ(onEdit("select('#', e:append(nil))"), "0");
  EXPECT_EQ(editText(), L"xabcy");
}

TEST_F(EditHandle, WritesFlagsAndFindsItsMethods) {
  setEditText(L"abc");
  ASSERT_EQ(runOnEdit("e.modified = true"), std::nullopt);
  EXPECT_TRUE(isModified(editControl));
  EXPECT_EQ(onEdit("e.modified"), "true");
  ASSERT_EQ(runOnEdit("e.modified = false"), std::nullopt);
  EXPECT_FALSE(isModified(editControl));

  ASSERT_EQ(runOnEdit("e.readOnly = true"), std::nullopt);
  EXPECT_TRUE(GetWindowLongW(editControl, GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(onEdit("e.readOnly"), "true");
  ASSERT_EQ(runOnEdit("e.readOnly = false"), std::nullopt);
  EXPECT_EQ(onEdit("e.readOnly"), "false");

  EXPECT_EQ(onEdit("e.closed"), "false");
  EXPECT_EQ(onEdit("e.hwnd == window.edit.hwnd"), "true");
  EXPECT_EQ(onEdit("e.insert == e.replace"), "true");
  EXPECT_EQ(onEdit("type(e.append)"), "function");
  EXPECT_EQ(onEdit("e.nothing"), "nil");
  EXPECT_EQ(onEdit("type(e)"), "edithandle");
}

// Zero is refused as a position or line to write, although e[0] can be read. The text and
// selection are compared after every row, so a write that fails halfway would show.
TEST_F(EditHandle, RefusedWritesChangeNothing) {
  setEditText(L"abc", 1, 2);
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"e.lineCount = 3", "bad argument #2 to '?' (undefined property)"},
      {"e.closed = true", "undefined property"},
      {"e[1] = 'x'", "undefined property"},
      {"e.currentLine = 0", "bad argument #3 to '?' (0 is not a correct value)"},
      {"e.selStart = 0", "0 is not a correct value"},
      {"e.selectionEnd = 0", "0 is not a correct value"},
      {"e.selStart = 'x'", "number expected, got string"},
      {"e.text = {}", "string expected, got table"},
      {"e.readOnly = 1", "boolean expected, got number"},
      {"e.modified = nil", "boolean expected, got nil"},
      {"e.onClose = 5", "function expected, got number"},
  };
  for (const auto& c : cases) {
    const std::optional<std::string> error = runOnEdit(c.code);
    ASSERT_TRUE(error) << c.code;
    EXPECT_NE(error->find(c.error), std::string::npos) << c.code << ": " << *error;
    EXPECT_EQ(editText(), L"abc") << c.code;
    EXPECT_EQ(editSelection(), std::make_pair(DWORD(1), DWORD(2))) << c.code;
  }
  EXPECT_EQ(onEdit("e.onClose"), "nil");
}

TEST_F(EditHandle, KeepsAnOnCloseHandlerOnTheDocumentWithoutCallingIt) {
  ASSERT_EQ(runOnEdit("closeCalls = 0\n"
                      "closeHandler = function() closeCalls = closeCalls + 1 end\n"
                      "e.onClose = closeHandler"),
            std::nullopt);
  EXPECT_EQ(onEdit("e.onClose == closeHandler"), "true");
  EXPECT_EQ(onEdit("select('#', e:close())"), "0");
  // A close that was only posted would be carried out here, before the checks that nothing
  // happened.
  pumpMessages();
  EXPECT_EQ(luaValue("closeCalls"), "0");
  EXPECT_TRUE(IsWindowVisible(editor.mainWindow)) << "close on the document does nothing";
  ASSERT_EQ(runOnEdit("e.onClose = nil"), std::nullopt);
  EXPECT_EQ(onEdit("e.onClose"), "nil");
}

// The text grows from abc to abcd, Xabcd, XabcdY and XabcdYz, and four undos have to go back
// through the same states one at a time. The z lands at the end because append leaves the caret
// there.
TEST_F(EditHandle, EveryScriptChangeToTheDocumentIsOneUndoStep) {
  setEditText(L"abc", 3, 3);
  typeText(L"d");  // the user's step
  ASSERT_EQ(runOnEdit("e:insert('X', 1)"), std::nullopt);
  ASSERT_EQ(runOnEdit("e:append('Y')"), std::nullopt);
  typeText(L"z");  // typing after a script change starts a new step
  EXPECT_EQ(editText(), L"XabcdYz");
  const wchar_t* back[] = {L"XabcdY", L"Xabcd", L"abcd", L"abc"};
  for (const wchar_t* text : back) {
    SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);
    EXPECT_EQ(editText(), text);
  }
}

// The second cursor has to move by exactly the length of a change before it. Two characters
// inserted in front take it from 4 to 6, where counting the change twice would give 8; removing
// three then takes it to 3, and text appended behind it does not move it.
TEST_F(EditHandle, ScriptChangesMoveTheSecondCursorOnceAndRefreshTheStatus) {
  setEditText(L"abcdef", 4, 4);
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_SWITCH_CURSOR, 0);  // second cursor at 4
  SendMessageW(editControl, EM_SETSEL, 6, 6);
  ASSERT_TRUE(secondCursor.active);
  SetWindowTextW(editor.statusLine, L"stale");

  ASSERT_EQ(runOnEdit("e:insert('XY', 1)"), std::nullopt);  // before it
  EXPECT_EQ(secondCursor.position, 6);
  editor.statusReadCount = 0;
  EXPECT_NE(windowText(editor.statusLine), L"stale");
  ASSERT_EQ(runOnEdit("e:replace('', 1, 4)"), std::nullopt);  // XYa removed before it
  EXPECT_EQ(secondCursor.position, 3);
  ASSERT_EQ(runOnEdit("e:append('tail')"), std::nullopt);  // after it
  EXPECT_EQ(secondCursor.position, 3);
  EXPECT_EQ(editText(), L"bcdeftail");
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_JOIN_CURSORS, 0);
}

TEST_F(EditHandle, SelectionWritesRefreshTheStatusLine) {
  setEditText(L"one\r\ntwo");
  SetWindowTextW(editor.statusLine, L"stale");
  ASSERT_EQ(runOnEdit("e.currentLine = 2"), std::nullopt);
  editor.statusReadCount = 0;  // the status line hands its text out once per key
  // rfind with a start of 0 looks at the beginning only, so 0 means that the status text begins
  // with the line number.
  EXPECT_EQ(windowText(editor.statusLine).rfind(L"Li 2,", 0), 0u);
}

TEST_F(EditHandle, ABackgroundScriptEditsWhileTheUserTypes) {
  setEditText(L"", 0, 0);
  ASSERT_EQ(runLua("executeInBackground(function()\n"
                      "  for i = 1, 40 do window.edit:append('x') end\n"
                      "  backgroundDone = true\n"
                      "end)"),
            std::nullopt);
  // Typing pumps the messages through which the background run reaches the
  // UI thread; the lock is left alone meanwhile.
  const auto appended = [] {
    const std::wstring text = editText();
    return std::count(text.begin(), text.end(), L'x');
  };
  int typed = 0;
  for (; appended() < 40 && typed < 2000; ++typed) typeText(L"a");
  ASSERT_EQ(luaValue("backgroundDone"), "true");
  EXPECT_GT(typed, 0);
  const std::wstring text = editText();
  EXPECT_EQ(std::count(text.begin(), text.end(), L'x'), 40);
  EXPECT_EQ(std::count(text.begin(), text.end(), L'a'), typed);
  EXPECT_EQ(static_cast<int>(text.size()), 40 + typed);
  // What the run appends where the user's caret stands goes after it, so
  // the typing stays whole before the appended text, and every state the
  // history brings back is some of the typing followed by some appends.
  EXPECT_EQ(text, std::wstring(typed, L'a') + std::wstring(40, L'x'));
  for (int step = 0; step < UNDO_SLOTS + 2; ++step) {
    SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);
    const std::wstring earlier = editText();
    const size_t typing = std::min(earlier.find_first_not_of(L'a'), earlier.size());
    EXPECT_EQ(earlier.find_first_not_of(L'x', typing), std::wstring::npos) << "undo step " << step;
  }
  runLua("backgroundDone = nil");
}

TEST_F(EditHandle, ABackgroundChangeIsAnUndoStepToo) {
  setEditText(L"abc", 0, 0);
  ASSERT_EQ(runLua("done = nil\nexecuteInBackground(function() window.edit:insert('Q', 2) done = true end)"),
            std::nullopt);
  // The run goes on after runLua has returned, so the test waits for the flag, which is set after
  // the insert.
  ASSERT_TRUE(waitUntil([] { return luaValue("done") == "true"; }));
  EXPECT_EQ(editText(), L"aQbc");
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);
  EXPECT_EQ(editText(), L"abc");
  runLua("done = nil");
}

// Runs code on window.edit (as e) in a background run and waits for its end,
// without pumping messages for the first milliseconds when asked, so that the
// run's request reaches the UI thread behind whatever is queued there.
void runInBackground(const std::string& code, DWORD quietMs = 0) {
  ASSERT_EQ(runLua("backgroundDone = nil\nexecuteInBackground(function()\n  local e = window.edit\n" + code +
                   "\n  backgroundDone = true\nend)"),
            std::nullopt);
  Sleep(quietMs);
  ASSERT_TRUE(waitUntil([] { return luaValue("backgroundDone") == "true"; })) << code;
  runLua("backgroundDone = nil");
}

// A background run edits while the user types: the user's caret and selection
// stay on the characters they were on, so the next key lands where it would
// have without the edit. (A script the user waits for places the caret as its
// operation says; InsertReplaceAndAppend.)
TEST_F(EditHandle, BackgroundEditsLeaveTheUserSelectionOnItsCharacters) {
  const struct {
    const char* code;
    DWORD start, end;  // the user's selection in abcdef before the edit
    const wchar_t* text;
    DWORD startAfter, endAfter;
  } cases[] = {
      {"e:append('X')", 3, 3, L"abcdefX", 3, 3},
      {"e:append('X')", 6, 6, L"abcdefX", 6, 6},  // at the caret: the caret stays before it
      {"e:insert('XY', 1)", 3, 3, L"XYabcdef", 5, 5},
      {"local n = #e.text\ne:insert('', n, n)", 6, 6, L"abcdef", 6, 6},
      {"e:replace('', 1, 3)", 3, 3, L"cdef", 1, 1},
      {"e:replace('Z', 2, 6)", 3, 3, L"aZf", 2, 2},  // the caret's characters replaced: after the new one
      {"e:insert('X', 2)", 1, 4, L"aXbcdef", 2, 5},  // bcd stays selected
      {"e:insert('X', 5)", 1, 4, L"abcdXef", 1, 4},
      {"e.text = 'abcXdef'", 3, 3, L"abcXdef", 3, 3},
      {"e.text = e.text:upper()", 2, 4, L"ABCDEF", 2, 4},
      {"e.selectedText = 'Q'", 1, 4, L"aQef", 1, 2},
      {"e.currentLine = 1", 3, 3, L"abcdef", 0, 0},  // moving the caret is the script's own request
  };
  for (const auto& c : cases) {
    setEditText(L"abcdef", c.start, c.end);
    runInBackground(c.code);
    EXPECT_EQ(editText(), c.text) << c.code;
    EXPECT_EQ(editSelection(), std::make_pair(c.startAfter, c.endAfter)) << c.code;
  }
}

// A key pressed before a background run's edit is applied before it, also
// when what it does still waits in the queue (its character, or the editor's
// own Tab posted by the loop).
TEST_F(EditHandle, KeysAlreadyQueuedComeBeforeABackgroundEdit) {
  const struct {
    const char* name;
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } keys[] = {
      {"a typed character", editControl, WM_CHAR, L'c', 0},
      {"the editor's Tab", editor.mainWindow, WM_USER, UM_EDIT_KEY, VK_TAB},
  };
  for (const auto& key : keys) {
    setEditText(L"ab", 2, 2);
    PostMessageW(key.window, key.message, key.wParam, key.lParam);
    runInBackground("e:replace('', -2, -1)", 300);  // removes the last character
    EXPECT_EQ(editText(), L"ab") << key.name;
  }
}

// Text beyond what the control holds (67,108,864 characters) is refused,
// whichever way it would get there, and the text stays as it was; a string
// of 300 MB is never converted at all. The editor goes on working.
TEST_F(EditHandle, TextBeyondTheLimitIsRefused) {
  // The reported size is that of the whole text the write would have produced. Replacing "b" in
  // "abcde" leaves 4 characters, and 4 + 67,108,863 is 67,108,867; inserting 67,108,860 beside all
  // 5 gives 67,108,865, one over the limit. Setting e.text counts the new string alone.
  struct Case {
    const char* code;
    const char* characters;
    bool documentOnly;  // a big case, run once
  } cases[] = {
      {"e.selectedText = string.rep('x', 2^26 - 1)", "67,108,867", false},  // "abcde" with "b" selected
      {"e:insert(string.rep('x', 2^26 - 4), 1)", "67,108,865", false},
      {"e:append(string.rep('x', 2^26 - 4))", "67,108,865", false},
      {"e.text = string.rep('x', 70 * 2^20)", "73,400,320", true},
  };
  for (const EditTarget& e : editTargets()) {
    for (const Case& c : cases) {
      if (c.documentOnly && e.control != editControl) continue;
      SCOPED_TRACE(e.handle + ": " + c.code);
      e.set(L"abcde", 1, 2);
      const std::optional<std::string> error = e.run(c.code);
      ASSERT_TRUE(error.has_value());
      EXPECT_NE(error->find(std::string("text too large for the editor: ") + c.characters +
                            " characters, the limit is 67,108,864"),
                std::string::npos)
          << *error;
      EXPECT_EQ(e.text(), L"abcde");
    }
  }
  // Lua itself may run out of memory making the string: a script error too.
  const std::optional<std::string> error = runLua("window.edit.text = string.rep('x', 300 * 2^20)");
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->find("text too large for the editor: 314,572,800 characters") != std::string::npos ||
              error->find("not enough memory") != std::string::npos)
      << *error;
  EXPECT_EQ(editText(), L"abcde");
  // Collects the huge strings of the cases above first, so that the memory they hold cannot make
  // this write fail.
  EXPECT_EQ(runLua("collectgarbage(); window.edit.text = 'still working'"), std::nullopt);
  EXPECT_EQ(editText(), L"still working");
}

// The document's lines are kept between reads: every way its text changes
// must make the next read see the new lines.
TEST_F(EditHandle, LinesFollowEveryChangeOfTheText) {
  const struct {
    const char* change;
    std::function<void()> make;
    const char* second;  // e[2] afterwards
    const char* count;   // #e afterwards
  } cases[] = {
      {"typing", [] { SendMessageW(editControl, EM_SETSEL, 6, 6); typeText(L"X"); }, "tXwo", "3"},
      {"a line break typed", [] { typeText(L"\r"); }, "one", "4"},
      {"a paste",
       [] {
         copyTextToClipboard(L"pasted\r\n", 0);
         SendMessageW(editControl, WM_PASTE, 0, 0);
       },
       "one", "4"},
      {"a script insert", [] { runLua("window.edit:insert('Y', 7)"); }, "tYwo", "3"},
      {"an undo", [] { typeText(L"Z"); command(CMD_UNDO); command(CMD_UNDO); }, "two", "3"},
      {"a whole new text", [] { SetWindowTextW(editControl, L"a\r\nb"); }, "b", "2"},
      {"a replace-all",
       [] {
         searchSettings.searchText = L"o";
         // Each "o" becomes a zero and a line break, which splits "one" into "0" and "ne" and adds
         // an empty line after "tw0", five lines in all.
         searchSettings.replaceText = L"0\r\n";
         SendMessageW(editor.mainWindow, WM_USER, UM_REPLACE_ALL, 0);
       },
       "ne", "5"},
      {"auto line wrap, twice: a new control each time",
       [] { command(CMD_AUTO_LINE_WRAP); command(CMD_AUTO_LINE_WRAP); }, "two", "3"},
  };
  for (const auto& c : cases) {
    setEditText(L"one\r\ntwo\r\nthree");
    // Clears the steps of earlier cases. The undo case types one letter but undoes twice, and the
    // second undo would otherwise bring back an older text.
    resetUndoHistory();
    // This read has to come before the change: only lines that are already kept can turn out stale
    // afterwards.
    ASSERT_EQ(onEdit("e[2]"), "two") << c.change;  // the lines are read and kept
    c.make();
    EXPECT_EQ(onEdit("e[2]"), c.second) << c.change;
    EXPECT_EQ(onEdit("#e"), c.count) << c.change;
    EXPECT_EQ(onEdit("e.lineCount"), c.count) << c.change;
  }
  // The replace-all case changed the global search settings, which later tests would otherwise
  // inherit.
  searchSettings = SearchSettings{};
}

// Scripts see the document's lines, between line breaks, whatever the
// window's width: with Auto line wrap a long line stays one line.
TEST_F(EditHandle, WrappedLinesStayOneLineForScripts) {
  command(CMD_AUTO_LINE_WRAP);
  const std::wstring longLine(3000, L'w');
  // "first" and its break take 7 characters, the long line and its break 3002, so the last line
  // starts at 3009. The caret at 3010 is inside it, and setting currentLine to 3 has to move it
  // back to 3009.
  setEditText(L"first\r\n" + longLine + L"\r\nlast", 3010, 3010);
  ASSERT_GT(SendMessageW(editControl, EM_GETLINECOUNT, 0, 0), 3) << "the control shows the line wrapped";
  EXPECT_EQ(onEdit("#e"), "3");
  EXPECT_EQ(onEdit("#e[2]"), "3000");
  EXPECT_EQ(onEdit("e[-1]"), "last");
  EXPECT_EQ(onEdit("e.currentLine"), "3");
  ASSERT_EQ(runOnEdit("e.currentLine = 3"), std::nullopt);
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(3009), DWORD(3009)));
  // The command is a toggle, so a second call restores the setting for the tests that follow.
  command(CMD_AUTO_LINE_WRAP);
}

}  // namespace
