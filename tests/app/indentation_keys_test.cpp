// Smart Home, Enter with follow indentation, Tab and Shift+Tab, pressed as a
// user's keys arrive: through the message loop, which posts them to the editor.
#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "document/document_state.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "editing/undo_history.h"
#include "lauxlib.h"
#include "lua.h"
#include "resources/resource_ids.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "support/editor_fixture.h"

namespace {

using Span = std::pair<DWORD, DWORD>;

// A key pressed with modifiers held, through the loop's routing.
void press(WPARAM key, int modifiers = 0) { pressKey(editControl, key, modifiers); }

// Runs a chunk in the editor's script host; its error text, or an empty one.
std::string runScript(const std::string& code) {
  ScriptLockHold hold;
  lua_State* L = scriptHost.state;
  std::string error;
  if (luaL_dostring(L, code.c_str()) != 0) error = lua_tostring(L, -1);
  lua_settop(L, 0);
  return error;
}

std::string scriptGlobal(const char* name) {
  ScriptLockHold hold;
  lua_State* L = scriptHost.state;
  lua_getglobal(L, name);
  std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(not a string)";
  lua_settop(L, 0);
  return value;
}

class IndentationKeys : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    resetUndoHistory();
    savedOptions = documentState.options;
    documentState.options |= OPTION_SMART_HOME | OPTION_FOLLOW_INDENTATION;
    setIndentation(0);
  }
  void TearDown() override {
    runScript("window.onEnter = nil");
    documentState.options = savedOptions;
    setIndentation(0);
  }
  static void select(int start, int end) {
    SendMessageW(editControl, EM_SETSEL, start, end);
  }
  int savedOptions = 0;
};

TEST_F(IndentationKeys, EnterCopiesTheWholeLeadingRunOfBlanksAndTabs) {
  setEditText(L"\t  word", 4, 4);  // after the word's first letter
  press(VK_RETURN);
  EXPECT_EQ(editText(), L"\t  w\r\n\t  ord");
  EXPECT_EQ(editSelection(), Span(9, 9));

  setEditText(L"x\r\n", 3, 3);  // an empty line: nothing after the break
  press(VK_RETURN);
  EXPECT_EQ(editText(), L"x\r\n\r\n");

  setEditText(L" \tabc", 3, 4);  // a selection is replaced by the break
  press(VK_RETURN);
  EXPECT_EQ(editText(), L" \ta\r\n \tc");
}

TEST_F(IndentationKeys, EnterHandsTheOldLineToOnEnterAndAppliesItsAnswer) {
  struct Case {
    int spaces;
    const char* answer;
    const wchar_t* text;
    int caret;
    const wchar_t* expected;
  } cases[] = {
      {4, "2", L"  x", 3, L"  x\r\n          "},   // eight blanks after the copied two
      {4, "-1", L"\tabcdef", 7, L"\tabcd"},        // four Backspaces, line break included
      {0, "-1", L"\tabcdef", 7, L"\tabcdef\r\n"},  // one Backspace in tab mode
      {0, "'-- note'", L"\tx", 2, L"\tx\r\n\t-- note"},
      {0, "nil", L"\tx", 2, L"\tx\r\n\t"},
  };
  for (const Case& c : cases) {
    setIndentation(c.spaces);
    ASSERT_EQ(runScript(std::string("window.onEnter = function() return ") + c.answer + " end"), "");
    setEditText(c.text, c.caret, c.caret);
    press(VK_RETURN);
    EXPECT_EQ(editText(), c.expected) << c.answer;
  }

  // An empty line still raises the event, with its 1-based number.
  ASSERT_EQ(runScript("window.onEnter = function(line, number) seen = (line or '') .. '|' .. number end"), "");
  setEditText(L"ab\r\n\r\ncd", 4, 4);
  press(VK_RETURN);
  EXPECT_EQ(scriptGlobal("seen"), "|2");
  setEditText(L"ab\r\n  cd", 6, 6);
  press(VK_RETURN);
  EXPECT_EQ(scriptGlobal("seen"), "  cd|2");  // the whole line, also after the caret
}

TEST_F(IndentationKeys, EnterStartsANewUndoStep) {
  typeText(L"ab");
  press(VK_RETURN);
  typeText(L"c");
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);
  EXPECT_EQ(editText(), L"ab");
}

TEST_F(IndentationKeys, EnterWithoutFollowIndentationIsTheControlsOwn) {
  documentState.options &= ~OPTION_FOLLOW_INDENTATION;
  setEditText(L"\tx", 2, 2);
  press(VK_RETURN);
  EXPECT_EQ(editText(), L"\tx\r\n");
}

TEST_F(IndentationKeys, SmartHomeGoesToTheFirstNonBlank) {
  struct Case {
    const wchar_t* text;
    int caret;
    DWORD expected;
  } cases[] = {
      {L"    x", 5, 4}, {L"    x", 0, 4}, {L"    x", 2, 4}, {L"    x", 4, 4},  // no toggle
      {L"   ", 1, 3},                                                           // only blanks
      {L"ab\r\n\t y", 7, 6}, {L"ab\r\nc", 5, 4},
  };
  for (const Case& c : cases) {
    setEditText(c.text, c.caret, c.caret);
    press(VK_HOME);
    EXPECT_EQ(editSelection(), Span(c.expected, c.expected))
        << testing::PrintToString(std::wstring(c.text)) << " from " << c.caret;
  }
}

TEST_F(IndentationKeys, HomeWithAModifierIsLeftToTheControl) {
  setEditText(L"ab\r\n    x", 9, 9);
  press(VK_HOME, MODIFIER_SHIFT);  // selects to the line start
  EXPECT_EQ(editSelection(), Span(4, 9));
  select(9, 9);
  press(VK_HOME, MODIFIER_CTRL);  // the document start
  EXPECT_EQ(editSelection(), Span(0, 0));
  select(9, 9);
  press(VK_HOME, MODIFIER_ALT);
  EXPECT_EQ(editSelection(), Span(9, 9));
}

TEST_F(IndentationKeys, TabAndShiftTabOnASelectionAddAndRemoveOneLevelPerLine) {
  setIndentation(4);
  setEditText(L"a\r\n    b\r\nc", 0, 11);  // three lines, the second already indented
  press(VK_TAB);
  EXPECT_EQ(editText(), L"    a\r\n        b\r\n    c");
  EXPECT_EQ(editSelection(), Span(0, 23));  // the new text stays selected
  press(VK_TAB, MODIFIER_SHIFT);
  EXPECT_EQ(editText(), L"a\r\n    b\r\nc");
  EXPECT_EQ(editSelection(), Span(0, 11));
  press(VK_TAB, MODIFIER_SHIFT);  // removes a level only where there is one
  EXPECT_EQ(editText(), L"a\r\nb\r\nc");

  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);  // each is an undo step
  EXPECT_EQ(editText(), L"a\r\n    b\r\nc");
}

TEST_F(IndentationKeys, TabOnASelectionStartsAtTheSelectionNotAtItsLine) {
  setEditText(L"ab\r\ncd\r\nef", 1, 8);  // ends right after a line break
  press(VK_TAB);
  EXPECT_EQ(editText(), L"a\tb\r\n\tcd\r\nef");
  EXPECT_EQ(editSelection(), Span(1, 10));
}

TEST_F(IndentationKeys, TabWithoutASelectionTypesOneLevelAndShiftTabErasesOne) {
  setIndentation(4);
  setEditText(L"ab", 1, 1);
  press(VK_TAB);
  EXPECT_EQ(editText(), L"a    b");
  setEditText(L"abcdef", 6, 6);
  press(VK_TAB, MODIFIER_SHIFT);  // four Backspaces, whatever they erase
  EXPECT_EQ(editText(), L"ab");

  setIndentation(0);
  setEditText(L"ab", 1, 1);
  press(VK_TAB);
  EXPECT_EQ(editText(), L"a\tb");
  press(VK_TAB, MODIFIER_SHIFT);
  EXPECT_EQ(editText(), L"ab");
}

TEST_F(IndentationKeys, CtrlTabAndAltTabNeverIndent) {
  for (int modifiers : {0 | MODIFIER_CTRL, 0 | MODIFIER_ALT, MODIFIER_CTRL | MODIFIER_SHIFT}) {
    setEditText(L"ab\r\ncd", 1, 1);
    press(VK_TAB, modifiers);
    EXPECT_EQ(editText(), L"ab\r\ncd") << modifiers;
    setEditText(L"ab\r\ncd", 0, 6);
    press(VK_TAB, modifiers);
    EXPECT_EQ(editText(), L"ab\r\ncd") << modifiers;
  }
}

}  // namespace
