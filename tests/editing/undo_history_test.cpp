#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

void command(int id) { SendMessageW(editor.mainWindow, WM_COMMAND, id, 0); }
// Releasing Down ends an undo step, as Enter with follow indentation does.
void endStep() { feedMessage(editor.editControl, WM_KEYUP, VK_DOWN); }
bool modified() { return SendMessageW(editor.editControl, EM_GETMODIFY, 0, 0) != 0; }

class Undo : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    resetUndoHistory();
  }
  void expectState(const wchar_t* text, int position, int top) {
    EXPECT_EQ(editText(), text);
    EXPECT_EQ(undoHistory.position, position);
    EXPECT_EQ(undoHistory.top, top);
  }
};

TEST_F(Undo, FreshDocumentHasNothingToUndoOrRedo) {
  command(CMD_UNDO);
  command(CMD_REDO);
  expectState(L"", 0, 0);
}

TEST_F(Undo, WorkedSequence) {
  typeText(L"S");  // S0 "" pushed
  expectState(L"S", 1, 1);
  endStep();
  typeText(L"2");  // S1 "S" pushed
  expectState(L"S2", 2, 2);
  command(CMD_UNDO);  // S2 stored, S1 shown
  expectState(L"S", 1, 3);
  command(CMD_UNDO);
  expectState(L"", 0, 3);
  command(CMD_UNDO);  // beeps
  expectState(L"", 0, 3);
  command(CMD_REDO);
  expectState(L"S", 1, 3);
  command(CMD_REDO);
  expectState(L"S2", 2, 3);
  command(CMD_REDO);  // beeps: 2 >= 3 - 1
  expectState(L"S2", 2, 3);
}

TEST_F(Undo, TypingAfterUndoEndsTheRedoChain) {
  typeText(L"a");
  endStep();
  typeText(L"b");
  command(CMD_UNDO);
  expectState(L"a", 1, 3);
  SendMessageW(editor.editControl, EM_SETSEL, 1, 1);
  typeText(L"c");  // pushes "a" again into slot 1, drops slot 2
  expectState(L"ac", 2, 2);
  command(CMD_REDO);  // beeps
  expectState(L"ac", 2, 2);
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"a");
  command(CMD_REDO);
  EXPECT_EQ(editText(), L"ac");
}

TEST_F(Undo, PlainTypingIsOneStep) {
  typeText(L"one\rtwo\rthree");  // Enter without follow indentation extends the step
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"");
}

TEST_F(Undo, TwentyStepsKeepTheSixteenNewestStates) {
  for (int i = 0; i < 20; ++i) {
    typeText(std::wstring(1, static_cast<wchar_t>(L'a' + i)));
    endStep();
  }
  const std::wstring all = L"abcdefghijklmnopqrst";
  ASSERT_EQ(editText(), all);
  int undone = 0;
  for (; undone < 30; ++undone) {
    std::wstring before = editText();
    command(CMD_UNDO);
    if (editText() == before) break;
    EXPECT_EQ(editText(), all.substr(0, all.size() - undone - 1));
  }
  // Sixteen states can be reached, the one shown included: fifteen undos.
  EXPECT_EQ(undone, 15);
  EXPECT_EQ(editText(), all.substr(0, 5));
  for (int i = 0; i < 15; ++i) command(CMD_REDO);
  EXPECT_EQ(editText(), all);
}

TEST_F(Undo, UndoMarksTheDocumentModified) {
  typeText(L"x");
  SendMessageW(editor.editControl, EM_SETMODIFY, FALSE, 0);  // as after a save
  command(CMD_UNDO);
  EXPECT_TRUE(modified());
  SendMessageW(editor.editControl, EM_SETMODIFY, FALSE, 0);
  command(CMD_REDO);
  EXPECT_TRUE(modified());
}

TEST_F(Undo, RestoresSelectionAndSecondCursor) {
  typeText(L"abcdef");
  SendMessageW(editor.editControl, EM_SETSEL, 3, 3);
  switchCursor();  // second cursor at 3
  SendMessageW(editor.editControl, EM_SETSEL, 1, 4);
  endStep();
  typeText(L"Z");  // snapshot: selection 1-4, second cursor 3 (moved by nothing)
  joinCursors();
  endStep();
  typeText(L"Y");  // snapshot without second cursor
  command(CMD_UNDO);
  EXPECT_FALSE(secondCursor.active);
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"abcdef");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{1}, DWORD{4}));
  EXPECT_TRUE(secondCursor.active);
  EXPECT_EQ(secondCursor.position, 3);
}

TEST_F(Undo, DeleteCutAndPasteArePartOfTheStep) {
  typeText(L"abc");
  endStep();
  SendMessageW(editor.editControl, EM_SETSEL, 0, 0);
  feedMessage(editor.editControl, WM_KEYDOWN, VK_DELETE);
  feedMessage(editor.editControl, WM_KEYUP, VK_DELETE);
  EXPECT_EQ(editText(), L"bc");
  SendMessageW(editor.editControl, EM_SETSEL, 0, 1);
  SendMessageW(editor.editControl, WM_CUT, 0, 0);
  EXPECT_EQ(editText(), L"c");
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"abc");
}

TEST_F(Undo, CompactHistoryRestoresEveryStateExactly) {
  // A large text with small edits spread over it: every state must come back
  // exactly, and the history must stay far below sixteen copies.
  std::wstring text;
  for (int i = 0; i < 1000; ++i) text += L"line " + std::to_wstring(i) + L"\r\n";
  setEditText(text);
  std::vector<std::wstring> states = {text};
  for (int i = 0; i < 15; ++i) {
    SendMessageW(editor.editControl, EM_SETSEL, i * 700, i * 700);
    typeText(L"#");
    endStep();
    states.push_back(editText());
  }
  EXPECT_LT(historyUnits(), 2 * text.size());
  for (int i = 14; i >= 0; --i) {
    command(CMD_UNDO);
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  for (int i = 1; i <= 15; ++i) {
    command(CMD_REDO);
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  // One more edit: storing it drops the oldest state, every other one stays.
  typeText(L"!");
  for (int i = 15; i >= 1; --i) {
    command(CMD_UNDO);
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  command(CMD_UNDO);
  EXPECT_TRUE(editText() == states[1]);
}

}  // namespace
