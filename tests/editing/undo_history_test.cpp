#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editing/edit_control.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "support/control_messages.h"
#include "support/control_fixture.h"

namespace {

// Releasing Down ends an undo step, as Enter with follow indentation does.
void endStep() { SendMessageW(editControl, WM_KEYUP, VK_DOWN, 0); }

class Undo : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    clearText();
    resetUndoHistory();
  }
  void expectState(const wchar_t* text, int position, int top) {
    EXPECT_EQ(editText(), text);
    EXPECT_EQ(undoHistory.position, position);
    EXPECT_EQ(undoHistory.top, top);
  }
};

TEST_F(Undo, FreshDocumentHasNothingToUndoOrRedo) {
  undoStep();
  redoStep();
  expectState(L"", 0, 0);
}

TEST_F(Undo, WorkedSequence) {
  typeText(L"S");  // S0 "" pushed
  expectState(L"S", 1, 1);
  endStep();
  typeText(L"2");  // S1 "S" pushed
  expectState(L"S2", 2, 2);
  undoStep();  // S2 stored, S1 shown
  expectState(L"S", 1, 3);
  undoStep();
  expectState(L"", 0, 3);
  undoStep();  // beeps
  expectState(L"", 0, 3);
  redoStep();
  expectState(L"S", 1, 3);
  redoStep();
  expectState(L"S2", 2, 3);
  redoStep();  // beeps: 2 >= 3 - 1
  expectState(L"S2", 2, 3);
}

TEST_F(Undo, TypingAfterUndoEndsTheRedoChain) {
  typeText(L"a");
  endStep();
  typeText(L"b");
  undoStep();
  expectState(L"a", 1, 3);
  SendMessageW(editControl, EM_SETSEL, 1, 1);
  typeText(L"c");  // pushes "a" again into slot 1, drops slot 2
  expectState(L"ac", 2, 2);
  redoStep();  // beeps
  expectState(L"ac", 2, 2);
  undoStep();
  EXPECT_EQ(editText(), L"a");
  redoStep();
  EXPECT_EQ(editText(), L"ac");
}

TEST_F(Undo, PlainTypingIsOneStep) {
  typeText(L"one\rtwo\rthree");  // Enter without follow indentation extends the step
  undoStep();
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
    undoStep();
    if (editText() == before) break;
    EXPECT_EQ(editText(), all.substr(0, all.size() - undone - 1));
  }
  // Sixteen states can be reached, the one shown included: fifteen undos.
  EXPECT_EQ(undone, 15);
  EXPECT_EQ(editText(), all.substr(0, 5));
  for (int i = 0; i < 15; ++i) redoStep();
  EXPECT_EQ(editText(), all);
}

TEST_F(Undo, UndoMarksTheDocumentModified) {
  typeText(L"x");
  setModified(editControl, false);  // as after a save
  undoStep();
  EXPECT_TRUE(modified());
  setModified(editControl, false);
  redoStep();
  EXPECT_TRUE(modified());
}

TEST_F(Undo, RestoresSelectionAndSecondCursor) {
  typeText(L"abcdef");
  SendMessageW(editControl, EM_SETSEL, 3, 3);
  switchCursor();  // second cursor at 3
  SendMessageW(editControl, EM_SETSEL, 1, 4);
  endStep();
  typeText(L"Z");  // snapshot: selection 1-4, second cursor 3 (moved by nothing)
  joinCursors();
  endStep();
  typeText(L"Y");  // snapshot without second cursor
  undoStep();
  EXPECT_FALSE(secondCursor.active);
  undoStep();
  EXPECT_EQ(editText(), L"abcdef");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD{1}, DWORD{4}));
  EXPECT_TRUE(secondCursor.active);
  EXPECT_EQ(secondCursor.position, 3);
}

TEST_F(Undo, DeleteCutAndPasteArePartOfTheStep) {
  typeText(L"abc");
  endStep();
  SendMessageW(editControl, EM_SETSEL, 0, 0);
  strikeKey(VK_DELETE);
  EXPECT_EQ(editText(), L"bc");
  SendMessageW(editControl, EM_SETSEL, 0, 1);
  SendMessageW(editControl, WM_CUT, 0, 0);
  EXPECT_EQ(editText(), L"c");
  undoStep();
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
    SendMessageW(editControl, EM_SETSEL, i * 700, i * 700);
    typeText(L"#");
    endStep();
    states.push_back(editText());
  }
  EXPECT_LT(historyBytes(), 2 * text.size());  // an ASCII text: one byte a unit
  for (int i = 14; i >= 0; --i) {
    undoStep();
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  for (int i = 1; i <= 15; ++i) {
    redoStep();
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  // One more edit: storing it drops the oldest state, every other one stays.
  typeText(L"!");
  for (int i = 15; i >= 1; --i) {
    undoStep();
    ASSERT_TRUE(editText() == states[i]) << "state " << i;
  }
  undoStep();
  EXPECT_TRUE(editText() == states[1]);
}

// Undo and Redo over a large document hand the control the changed span
// only, never the whole text.
TEST_F(Undo, StepsOverALargeDocumentReplaceOnlyTheChangedSpan) {
  std::wstring text;
  while (text.size() < 500000) text += L"one line of a document of a megabyte\r\n";
  const DWORD at = static_cast<DWORD>(text.find(L"megabyte", 250000));
  setEditText(text, at, at);
  typeText(L"#");
  const struct {
    const char* what;
    void (*step)();
    DWORD start, end;  // what the control replaced
    const wchar_t* replacement;
  } steps[] = {{"undo", undoStep, at, at + 1, L""}, {"redo", redoStep, at, at, L"#"}};
  for (const auto& step : steps) {
    ControlMessages messages(editControl);
    step.step();
    EXPECT_EQ(messages.wholeTexts(), 0) << step.what;
    ASSERT_EQ(messages.replacements().size(), 1u) << step.what;
    EXPECT_EQ(messages.replacements()[0].start, step.start) << step.what;
    EXPECT_EQ(messages.replacements()[0].end, step.end) << step.what;
    EXPECT_EQ(messages.replacements()[0].text, step.replacement) << step.what;
  }
  EXPECT_TRUE(editText() == text.substr(0, at) + L"#" + text.substr(at));
}

// The restored text keeps the view where the user was, where putting the
// whole text back would show its first line.
TEST_F(Undo, LeavesTheViewWhereItWas) {
  std::wstring text;
  for (int line = 0; line < 1000; ++line) text += L"line " + std::to_wstring(line) + L"\r\n";
  setEditText(text);
  SendMessageW(editControl, EM_LINESCROLL, 0, 500);
  const LRESULT caret = SendMessageW(editControl, EM_LINEINDEX, 505, 0);
  SendMessageW(editControl, EM_SETSEL, caret, caret);
  typeText(L"typed");
  const LRESULT first = SendMessageW(editControl, EM_GETFIRSTVISIBLELINE, 0, 0);
  ASSERT_GE(first, 490);
  undoStep();
  EXPECT_TRUE(editText() == text);
  EXPECT_EQ(SendMessageW(editControl, EM_GETFIRSTVISIBLELINE, 0, 0), first);
  redoStep();
  EXPECT_EQ(SendMessageW(editControl, EM_GETFIRSTVISIBLELINE, 0, 0), first);
}

// The history as its rules read, with every state kept whole.
struct WholeTextHistory {
  std::vector<std::wstring> slots;
  int position = 0;
  bool pending = true;

  int dropped = 0;  // states dropped from a full history

  void push(const std::wstring& shown) {
    if (position == UNDO_SLOTS) {
      slots.erase(slots.begin());
      position = UNDO_SLOTS - 1;
      ++dropped;
    }
    slots.resize(position);
    slots.push_back(shown);
    position = static_cast<int>(slots.size());
    pending = false;
  }
  void edit(const std::wstring& shown) {
    if (pending) push(shown);
  }
  std::wstring undo(const std::wstring& shown) {
    if (position <= 0) return shown;
    if (position == static_cast<int>(slots.size())) {
      push(shown);
      --position;
    }
    pending = true;
    return slots[--position];
  }
  std::wstring redo(const std::wstring& shown) {
    if (position >= static_cast<int>(slots.size()) - 1) return shown;
    pending = true;
    return slots[++position];
  }
};

// Random typing, step ends, undos and redos on a text of many lines: the
// compact history brings back exactly the states a history of whole texts
// would, through full slots, dropped states and redo chains cut by typing.
// The mixed text spans several of the history's pieces, some of one byte a
// unit and some not, and the typing puts characters above 0xFF, line breaks
// and halves of surrogate pairs among them.
TEST_F(Undo, RandomStepsBringBackWhatAHistoryOfWholeTextsWould) {
  std::wstring ascii, mixed;
  for (int line = 0; line < 40; ++line) ascii += L"line " + std::to_wstring(line) + L" of text\r\n";
  for (int line = 0; line < 400; ++line)
    mixed += line % 50 == 7 ? L"\u201Cquoted\u201D \u4E2D\u6587 \U0001F600\r\n"
                            : L"caf\u00E9 line " + std::to_wstring(line) + L"\r\n";
  const struct {
    const char* what;
    std::wstring start;
    std::wstring typed;  // besides Backspace
  } walks[] = {
      {"ASCII", ascii, L"abcdefghijklmnopqrstuvwxyz"},
      {"mixed", mixed, L"ab\u00E9\u2014\u4E2D\r\xD83D\xDE00"},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.what);
    resetUndoHistory();
    setEditText(walk.start);
    WholeTextHistory model;
    std::mt19937 random(7);
    auto pick = [&](int most) { return std::uniform_int_distribution<int>(0, most)(random); };
    std::wstring shown = walk.start;
    for (int round = 0; round < 800; ++round) {
      switch (pick(9)) {
        case 0:
        case 1:
        case 2:
        case 3:
        case 4: {
          const int caret = pick(static_cast<int>(shown.size()));
          SendMessageW(editControl, EM_SETSEL, caret, caret);
          model.edit(shown);
          const int last = static_cast<int>(walk.typed.size()) - 1;
          const wchar_t typed = pick(3) == 0 ? L'\b' : walk.typed[pick(last)];
          typeText(std::wstring(1, typed));
          shown = editText();
          break;
        }
        case 5:
        case 6:
          endStep();
          model.pending = true;
          break;
        case 7:
          undoStep();
          shown = model.undo(shown);
          break;
        default:
          redoStep();
          shown = model.redo(shown);
          break;
      }
      ASSERT_TRUE(editText() == shown) << "round " << round;
      ASSERT_EQ(undoHistory.position, model.position) << "round " << round;
    }
    EXPECT_GT(model.dropped, 0) << "the walk went through a full history";
  }
}

// The history of a large document of ASCII with a few characters above 0xFF
// takes about one byte a unit: the whole text and a typed character.
TEST_F(Undo, KeepsAMostlyAsciiDocumentInAboutOneByteAUnit) {
  std::wstring text;
  while (text.size() < 500000) text += L"one line of a document of half a megabyte\r\n";
  text[1000] = L'\u2014';
  text.insert(300000, L"\U0001F600");
  setEditText(text, 200000, 200000);
  typeText(L"#");
  undoStep();
  EXPECT_TRUE(editText() == text);
  EXPECT_LT(historyBytes(), text.size() * 105 / 100);
  redoStep();
  EXPECT_TRUE(editText() == text.substr(0, 200000) + L"#" + text.substr(200000));
}

}  // namespace
