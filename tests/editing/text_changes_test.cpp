// What the document's control reports as changed must, applied to a copy of
// the text as it was, give the text it now holds: the recovery copy is only
// ever told those spans.
#include "editing/text_changes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <random>
#include <string>

#include "resources/resource_ids.h"
#include "editing/edit_control.h"
#include "editing/text_replacement.h"
#include "editing/undo_history.h"
#include "support/control_fixture.h"

namespace {

void send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { SendMessageW(editControl, message, wParam, lParam); }
void select(int start, int end) { send(EM_SETSEL, start, end); }
void typeChar(wchar_t c) { send(WM_CHAR, c); }
// WM_KEYDOWN carries no modifiers, so the held key is set in the key state before the message and
// cleared once it has been handled.
void keyDown(WPARAM key, int heldKey = 0) {
  if (heldKey) setKeyState(heldKey, true);
  send(WM_KEYDOWN, key);
  if (heldKey) setKeyState(heldKey, false);
}
void replaceSelection(const wchar_t* text) { send(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text)); }
// KF_ALTDOWN is meant for the high word of lParam; shifted by 16 it becomes bit 29, which says
// that Alt is down.
void altBackspace() { send(WM_SYSKEYDOWN, VK_BACK, KF_ALTDOWN << 16); }
void putOnClipboard(const std::wstring& text) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  wmemcpy(static_cast<wchar_t*>(GlobalLock(block)), text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
}

int length() { return GetWindowTextLengthW(editControl); }

// The copy as the changes since the last take make it.
void follow(std::wstring& copy, const TextChanges& changes) {
  // A whole report gives no span to apply, so the copy is read afresh and matches whatever the
  // control holds; the tests must therefore check the flag themselves.
  if (changes.whole) {
    copy = editText();
    return;
  }
  if (!changes.any) return;
  // start and removed refer to the text at the last take, inserted to the text as it is now.
  // Typing x over units 2 to 9 of the first line gives start 2, removed 7 and inserted 1, so seven
  // units of the copy give way to one.
  copy.replace(changes.start, changes.removed, editText().substr(changes.start, changes.inserted));
}

class TextChangesTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    clearText();
    resetUndoHistory();
  }
  // Starts from text with a selection; the copy is the text as it is then.
  std::wstring start(const std::wstring& text, int selectionStart, int selectionEnd) {
    setEditText(text, selectionStart, selectionEnd);
    // Taking here drops whatever setting the text has reported, so the next take covers only the
    // edit under test.
    takeTextChanges(length());
    return text;
  }
};

struct EditCase {
  const char* what;
  std::wstring text;
  int selectionStart, selectionEnd;
  std::function<void()> edit;
  int mostInserted;  // units the report may hand over; -1: the whole text
};

TEST_F(TextChangesTest, EveryKindOfEditIsFollowedByItsSpan) {
  // The first break takes units 10 and 11 and the second line starts at 12, so Backspace at 12 and
  // Delete at 10 both aim at the same CR LF.
  const std::wstring lines = L"first line\r\nsecond line\r\nthird";
  const EditCase cases[] = {
      {"a typed character", lines, 5, 5, [] { typeChar(L'x'); }, 1},
      {"a character over a selection", lines, 2, 9, [] { typeChar(L'x'); }, 1},
      {"Enter", lines, 5, 5, [] { typeChar(L'\r'); }, 2},
      {"Backspace over a line break", lines, 12, 12, [] { typeChar(L'\b'); }, 0},
      {"Backspace over a selection", lines, 3, 20, [] { typeChar(L'\b'); }, 0},
      {"Backspace at the start", lines, 0, 0, [] { typeChar(L'\b'); }, 0},
      {"Ctrl+Backspace", lines, 22, 22, [] { typeChar(0x7F); }, 1},
      {"Delete before a line break", lines, 10, 10, [] { keyDown(VK_DELETE); }, 0},
      {"Delete at the end", lines, 29, 29, [] { keyDown(VK_DELETE); }, 0},
      {"Shift+Delete on a selection", lines, 1, 4, [] { keyDown(VK_DELETE, VK_SHIFT); }, 0},
      {"Shift+Delete without a selection", lines, 14, 14, [] { keyDown(VK_DELETE, VK_SHIFT); }, 0},
      {"Ctrl+Delete", lines, 0, 0, [] { keyDown(VK_DELETE, VK_CONTROL); }, 0},
      {"Shift+Insert", lines, 6, 8,
       [] {
         putOnClipboard(L"pasted\r\ntext");
         keyDown(VK_INSERT, VK_SHIFT);
       },
       12},
      {"cut", lines, 4, 16, [] { send(WM_CUT); }, 0},
      {"paste", lines, 4, 4,
       [] {
         putOnClipboard(L"in");
         send(WM_PASTE);
       },
       2},
      {"clear", lines, 0, 6, [] { send(WM_CLEAR); }, 0},
      {"replacing the selection", lines, 3, 3, [] { replaceSelection(L"new\r\n"); }, 5},
      {"the control's undo after the caret moved",
       lines, 6, 10,
       [] {
         replaceSelection(L"LINE");
         // The selection now starts at 0 and the undo puts the old word back at 6 to 10, so the
         // reported span may reach from 0 to 10.
         select(0, 2);
         send(WM_UNDO);
       },
       10},  // from the selection's start before the undo to the end of what it put back
      {"the control's undo of a same-length change, selection put back",
       lines, 0, 1,
       [] {
         typeChar(L'F');
         // With this selection put back, the undo changes neither the length nor the selection, so
         // neither can show that the text changed.
         select(0, 1);
         send(EM_UNDO);
       },
       1},
      {"Alt+Backspace", lines, 6, 6,
       [] {
         typeChar(L'y');
         altBackspace();
       },
       1},
      {"the editor's replacement of a range", lines, 0, 0,
       [] { replaceRange(editControl, 11, 18, L"2nd"); }, 3},
      {"the editor's undo and redo", lines, 29, 29,
       [] {
         noteEdit(0);
         typeChar(L'!');
         undoStep();
         redoStep();
         undoStep();
       },
       2},
      {"a whole new text", lines, 0, 0, [] { SetWindowTextW(editControl, L"other"); }, -1},
      {"nothing changed: a copy", lines, 2, 5, [] { typeChar(3); }, 0},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::wstring copy = start(c.text, c.selectionStart, c.selectionEnd);
    c.edit();
    const TextChanges changes = takeTextChanges(length());
    follow(copy, changes);
    EXPECT_EQ(copy, editText());
    // Comparing texts alone would accept a report that always says whole, or a span far too wide;
    // these two checks hold it to the expected flag and size.
    EXPECT_EQ(changes.whole, c.mostInserted < 0);
    if (c.mostInserted >= 0) EXPECT_LE(changes.inserted, c.mostInserted);
  }
}

// Edits of every kind at random places, taken one by one and several at once.
TEST_F(TextChangesTest, RandomEditsTakenInBatchesStillGiveTheText) {
  std::mt19937 random(2024);
  const wchar_t* pieces[] = {L"a", L"\r\n", L"word ", L"\u00e9\u4e16", L"\U0001F600", L""};
  std::wstring copy = start(L"start\r\nof the\r\ntext", 0, 0);
  // Pastes insert this only until a cut of a selection puts its own text on the clipboard.
  putOnClipboard(L"clip\r\n");
  for (int step = 0; step < 400; ++step) {
    const int size = length();
    const int a = static_cast<int>(random() % (size + 1)), b = static_cast<int>(random() % (size + 1));
    select(std::min(a, b), std::max(a, b));
    switch (random() % 9) {
      case 0: typeChar(L'k'); break;
      case 1: typeChar(L'\b'); break;
      case 2: typeChar(L'\r'); break;
      case 3: keyDown(VK_DELETE); break;
      case 4: send(WM_CUT); break;
      case 5: send(WM_PASTE); break;
      case 6: replaceSelection(pieces[random() % std::size(pieces)]); break;
      case 7: send(WM_UNDO); break;
      case 8: replaceRange(editControl, std::min(a, b), std::max(a, b), pieces[random() % std::size(pieces)]); break;
    }
    // Two steps in three skip the take, so the next report must merge edits at different places
    // into one span against the older copy.
    if (random() % 3 != 0) continue;  // several edits between two takes
    const TextChanges changes = takeTextChanges(length());
    // No step here sets a whole new text, and falling back to one would hide a wrong span, since
    // follow would just read the control.
    EXPECT_FALSE(changes.whole) << step;
    follow(copy, changes);
    ASSERT_EQ(copy, editText()) << "after step " << step;
  }
}

// Undo and redo bring back the numbers of the states they bring back.
TEST_F(TextChangesTest, TheSavedStateIsKnownAgainAfterUndo) {
  start(L"saved", 5, 5);
  markTextSaved();
  EXPECT_TRUE(textIsAsSaved());
  typeText(L" more");
  EXPECT_FALSE(textIsAsSaved());
  // The five typed units form one step, so a single undo is enough to reach the saved state.
  undoStep();
  EXPECT_EQ(editText(), L"saved");
  EXPECT_TRUE(textIsAsSaved());
  // Redo leaves the saved state and the next undo returns to it, so the mark must survive moves in
  // both directions.
  redoStep();
  EXPECT_FALSE(textIsAsSaved());
  undoStep();
  EXPECT_TRUE(textIsAsSaved());
  typeText(L"!");
  EXPECT_FALSE(textIsAsSaved());
  // The same text typed anew is another state: it was never saved as such.
  undoStep();
  typeText(L" more");
  EXPECT_EQ(editText(), L"saved more");
  EXPECT_FALSE(textIsAsSaved());
}

}  // namespace
