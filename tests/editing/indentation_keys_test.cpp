// Smart Home, Enter with follow indentation, Tab and Shift+Tab, pressed as a
// user's keys arrive: through the message loop, which posts them to the editor.
#include <gtest/gtest.h>

#include <cwchar>

#include "app/editor_state.h"
#include "editing/undo_history.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

using Span = std::pair<DWORD, DWORD>;

void setKeyState(WPARAM key, bool down) {
  BYTE state[256];
  GetKeyboardState(state);
  state[key] = down ? 0x80 : 0;
  SetKeyboardState(state);
}

// A key pressed with modifiers held, through the loop's routing. What the loop
// posts is handled while the modifiers are still down, as it is for a real key:
// posted messages come before the queued key releases.
void press(WPARAM key, int modifiers = 0) {
  const WPARAM modifierKeys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
  const bool alt = (modifiers & MODIFIER_ALT) != 0;
  for (int bit = 0; bit < 3; ++bit)
    if (modifiers & (1 << bit)) {
      setKeyState(modifierKeys[bit], true);
      feedMessage(editor.editControl, bit == 2 ? WM_SYSKEYDOWN : WM_KEYDOWN, modifierKeys[bit]);
    }
  feedMessage(editor.editControl, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, key);
  pumpMessages();
  feedMessage(editor.editControl, alt ? WM_SYSKEYUP : WM_KEYUP, key);
  for (int bit = 2; bit >= 0; --bit)
    if (modifiers & (1 << bit)) {
      feedMessage(editor.editControl, bit == 2 ? WM_SYSKEYUP : WM_KEYUP, modifierKeys[bit]);
      setKeyState(modifierKeys[bit], false);
    }
  pumpMessages();
}

class IndentationKeys : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    resetUndoHistory();
    savedOptions = editor.options;
    editor.options |= OPTION_SMART_HOME | OPTION_FOLLOW_INDENTATION;
    useIndentation(0);
  }
  void TearDown() override {
    editor.options = savedOptions;
    useIndentation(0);
  }
  // As the indentation setter leaves them: a level is a tab, or that many blanks.
  static void useIndentation(int spaces) {
    editor.tabSpaces = spaces;
    std::wstring pattern = L"^" + (spaces > 0 ? std::wstring(spaces, L' ') : std::wstring(L"\t"));
    wcscpy(editor.indentPattern, pattern.c_str());
  }
  static void select(int start, int end) {
    SendMessageW(editor.editControl, EM_SETSEL, start, end);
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

TEST_F(IndentationKeys, EnterStartsANewUndoStep) {
  typeText(L"ab");
  press(VK_RETURN);
  typeText(L"c");
  SendMessageW(editor.mainWindow, WM_COMMAND, CMD_UNDO, 0);
  EXPECT_EQ(editText(), L"ab");
}

TEST_F(IndentationKeys, EnterWithoutFollowIndentationIsTheControlsOwn) {
  editor.options &= ~OPTION_FOLLOW_INDENTATION;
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
  useIndentation(4);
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
  useIndentation(4);
  setEditText(L"ab", 1, 1);
  press(VK_TAB);
  EXPECT_EQ(editText(), L"a    b");
  setEditText(L"abcdef", 6, 6);
  press(VK_TAB, MODIFIER_SHIFT);  // four Backspaces, whatever they erase
  EXPECT_EQ(editText(), L"ab");

  useIndentation(0);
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
