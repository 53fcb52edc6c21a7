/*
 * Checks how the second cursor is planted, swapped with the caret, carried along by edits and used
 * to select. The tests place the caret, call the cursor functions or type, then compare the
 * control's selection and the shared secondCursor. That state outlives a single call, so whether a
 * switch plants or swaps depends on the calls before it.
 */
#include <gtest/gtest.h>

#include "editing/edit_control.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "support/control_fixture.h"

namespace {

void caretTo(int position) { SendMessageW(editControl, EM_SETSEL, position, position); }

class SecondCursorTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    clearText();
    resetUndoHistory();
    // Each digit equals its own offset, so a position can be read off the text.
    setEditText(L"0123456789");
  }
};

TEST_F(SecondCursorTest, FirstSwitchPlantsThenSwaps) {
  caretTo(4);
  switchCursor();
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{4}, DWORD{4})) << "the caret stays";
  EXPECT_TRUE(secondCursor.active);
  EXPECT_EQ(secondCursor.position, 4);
  caretTo(8);
  switchCursor();
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{4}, DWORD{4}));
  EXPECT_EQ(secondCursor.position, 8);
}

TEST_F(SecondCursorTest, FollowsEditsBeforeIt) {
  struct Case {
    const char* what;
    int caret;
    const wchar_t* typed;  // \b is Backspace
    int expected;
  } cases[] = {
      {"five characters before", 2, L"abcde", 11},
      {"typed exactly at it", 6, L"x", 7},
      {"after it", 8, L"abc", 6},
      {"Backspace right before it", 6, L"\b", 5},
  };
  for (const Case& c : cases) {
    setEditText(L"0123456789");
    caretTo(6);
    // From the second case on, a second cursor is still active; without joining first, the switch
    // would swap with it instead of planting one at 6.
    joinCursors();
    switchCursor();
    caretTo(c.caret);
    typeText(c.typed);
    EXPECT_EQ(secondCursor.position, c.expected) << c.what;
  }
}

TEST_F(SecondCursorTest, DeleteAtTheSecondCursorLeavesIt) {
  caretTo(3);
  switchCursor();
  // Delete takes the digit to the right, 3, so nothing before the second cursor changes.
  strikeKey(VK_DELETE);
  EXPECT_EQ(editText(), L"012456789");
  EXPECT_EQ(secondCursor.position, 3);
  caretTo(1);
  strikeKey(VK_DELETE);  // before it: it moves back
  EXPECT_EQ(secondCursor.position, 2);
}

TEST_F(SecondCursorTest, SwitchAfterTypingBeforeItLandsOnTheSameText) {
  caretTo(7);
  switchCursor();
  caretTo(0);
  typeText(L"hello");
  // Five letters typed before it have moved the second cursor from 7 to 12, where 789 now begins.
  switchCursor();
  auto [start, end] = editSelection();
  EXPECT_EQ(editText().substr(start, 3), L"789");
  EXPECT_EQ(secondCursor.position, 5) << "where the caret was";
}

TEST_F(SecondCursorTest, SelectToSecondCursorInEitherOrder) {
  selectToSecondCursor();  // none: nothing
  caretTo(5);
  selectToSecondCursor();
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{5}, DWORD{5}));

  caretTo(2);
  switchCursor();
  caretTo(7);
  selectToSecondCursor();
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{2}, DWORD{7}));
  EXPECT_FALSE(secondCursor.active);

  // Selecting has ended the second cursor, so this switch plants a new one at 8 rather than
  // swapping.
  caretTo(8);
  switchCursor();
  caretTo(3);
  selectToSecondCursor();
  auto [start, end] = editSelection();
  EXPECT_EQ(std::min(start, end), 3u);
  EXPECT_EQ(std::max(start, end), 8u);
}

TEST_F(SecondCursorTest, JoinThenSwitchPlantsANewOne) {
  caretTo(2);
  switchCursor();
  joinCursors();
  EXPECT_FALSE(secondCursor.active);
  caretTo(6);
  switchCursor();
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{6}, DWORD{6}));
  EXPECT_EQ(secondCursor.position, 6);
}

}  // namespace
