// Find next, find previous and replace-all on the document, driven by the
// keys, commands and dialog a user would use.
#include <gtest/gtest.h>

#include "app/editor_state.h"
#include "editing/edit_control.h"
#include "editing/modifier_keys.h"
#include "editing/undo_history.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "search/search_commands.h"
#include "search/search_settings.h"
#include "support/control_messages.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

using Span = std::pair<DWORD, DWORD>;

// Sent rather than posted, so the replacement is finished when this returns and the checks can
// follow at once. It works from whatever `searchSettings` holds, so `useSearch` comes first.
void replaceAll() { SendMessageW(editor.mainWindow, WM_USER, UM_REPLACE_ALL, 0); }

// Writes straight into the shared settings that the commands read, without the dialog and without
// touching the histories. With a search text set here, F3 searches at once instead of opening the
// dialog.
void useSearch(const std::wstring& text, bool regex = false, bool caseSensitive = false,
               const std::wstring& replacement = L"") {
  searchSettings.searchText = text;
  searchSettings.replaceText = replacement;
  searchSettings.useRegex = regex;
  searchSettings.caseSensitive = caseSensitive;
}

// A click on one of the dialog's buttons, as the button reports it. (A
// BM_CLICK sent from another thread takes seconds under Wine.)
void click(HWND box, int id) {
  // Posting returns before the dialog has acted on the click. A sent message would block the
  // caller while OK puts up the syntax message, and the caller is the one that has to close that
  // message.
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(box, id)));
}

// Fills in the search dialog and presses OK, as a user would.
std::function<void(HWND)> confirmDialog(std::wstring search, bool regex = false,
                                        std::wstring replacement = L"") {
  // Captures by value, because the callback runs after this function has returned and its
  // parameters are gone.
  return [=](HWND box) {
    SetDlgItemTextW(box, IDC_SEARCH_TEXT, search.c_str());
    SetDlgItemTextW(box, IDC_REPLACE_TEXT, replacement.c_str());
    CheckDlgButton(box, IDC_USE_REGEX, regex ? BST_CHECKED : BST_UNCHECKED);
    click(box, IDOK);
  };
}

class SearchCommands : public testing::Test {
 protected:
  // Fresh settings mean an empty search text and empty histories, which the F3 and history tests
  // start from. Clearing the undo history keeps an earlier test's steps out of the Undo checks.
  void SetUp() override {
    resetDocument();
    resetUndoHistory();
    searchSettings = SearchSettings{};
  }
};

TEST_F(SearchCommands, F3BeforeAnySearchOpensFindAndConfirmingFindsFromTheCaret) {
  // The caret at 3 is inside the first "needle", which starts at 0 and so lies behind it. The next
  // one starts at 11 and ends at 17.
  setEditText(L"needle hay needle", 3, 3);
  DialogAnswerer answer(confirmDialog(L"needle"));
  pressKey(editControl, VK_F3);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Find");
  EXPECT_EQ(editSelection(), Span(11, 17));
  EXPECT_EQ(searchSettings.searchText, L"needle");
}

TEST_F(SearchCommands, FindNextStepsOnePastTheMatchStartAndNeverWraps) {
  setEditText(L"aaa", 0, 0);
  useSearch(L"aa");
  pressKey(editControl, VK_F3);
  EXPECT_EQ(editSelection(), Span(0, 2));
  // The selection is now 0 to 2, so the search resumes at 1, not at 2, and finds the overlapping
  // match 1 to 3. Resuming at the match end would find nothing.
  pressKey(editControl, VK_F3);
  EXPECT_EQ(editSelection(), Span(1, 3));
  pressKey(editControl, VK_F3);  // the last match: beeps, stays
  EXPECT_EQ(editSelection(), Span(1, 3));

  setEditText(L"aa x aa", 7, 7);  // the caret at the very end
  // Both matches lie before the caret, so a search that wrapped round would select 0 to 2.
  command(CMD_FIND_NEXT);
  EXPECT_EQ(editSelection(), Span(7, 7));
}

TEST_F(SearchCommands, FindPreviousSelectsTheMatchBeforeTheSelection) {
  setEditText(L"ab ab ab", 0, 0);
  useSearch(L"ab");
  pressKey(editControl, VK_F3, MODIFIER_SHIFT);  // at the start: beeps
  EXPECT_EQ(editSelection(), Span(0, 0));
  SendMessageW(editControl, EM_SETSEL, 6, 8);  // the last match
  // The matches start at 0, 3 and 6. The one sought must start before the selection's start at 6,
  // so the selected match itself is passed over and 3 to 5 is next.
  pressKey(editControl, VK_F3, MODIFIER_SHIFT);
  EXPECT_EQ(editSelection(), Span(3, 5));
  pressKey(editControl, VK_F3, MODIFIER_SHIFT);
  EXPECT_EQ(editSelection(), Span(0, 2));

  // A match may reach into the selection; regular expressions step like Find next.
  setEditText(L"aaaa", 2, 2);
  // Stepping one past each match start, "a+" matches 0 to 4, then 1 to 4. The next match starts at
  // 2, which is no longer before the caret, so 1 to 4 is the answer, although it runs past the
  // caret.
  useSearch(L"a+", true);
  command(CMD_FIND_PREVIOUS);
  EXPECT_EQ(editSelection(), Span(1, 4));
}

TEST_F(SearchCommands, CaseSensitivityAppliesToFindAndReplaceBothWays) {
  const struct {
    bool caseSensitive;
    Span found;
    const wchar_t* replaced;
  } cases[] = {{true, {6, 11}, L"Hello bye"}, {false, {0, 5}, L"bye bye"}};
  // Both engines must agree on the same table, since plain search and regular expressions handle
  // case separately.
  for (bool regex : {false, true})
    for (const auto& c : cases) {
      setEditText(L"Hello hello", 0, 0);
      useSearch(L"hello", regex, c.caseSensitive, L"bye");
      command(CMD_FIND_NEXT);
      EXPECT_EQ(editSelection(), c.found) << regex << c.caseSensitive;
      // Find next left its match selected, and replace-all stays inside a selection. Without this,
      // the case-insensitive row would replace only the first word and give "bye hello".
      SendMessageW(editControl, EM_SETSEL, 0, 0);
      replaceAll();
      EXPECT_EQ(editText(), c.replaced) << regex << c.caseSensitive;
    }
}

TEST_F(SearchCommands, ReplaceAllWithoutSelectionCoversTheDocumentAndKeepsTheCaret) {
  setEditText(L"one two one", 4, 4);
  useSearch(L"one", false, false, L"1");
  replaceAll();
  EXPECT_EQ(editText(), L"1 two 1");
  // The caret keeps its index, not its place in the words: 4 was before the "t" of "two" and is
  // now before its "o", as the first "one" became two characters shorter.
  EXPECT_EQ(editSelection(), Span(4, 4));
  EXPECT_TRUE(modified());
}

TEST_F(SearchCommands, ReplaceAllInASelectionStaysInsideAndKeepsTheNewTextSelected) {
  // The selection covers "aaa bbb". Its three letters each grow by one, so the selection's end
  // moves from 7 to 10, and the last "aaa" stays as it was.
  setEditText(L"aaa bbb aaa", 0, 7);
  useSearch(L"a", true, false, L"xy");
  replaceAll();
  EXPECT_EQ(editText(), L"xyxyxy bbb aaa");
  EXPECT_EQ(editSelection(), Span(0, 10));
}

TEST_F(SearchCommands, ReplaceAllIsOneUndoStepOfItsOwn) {
  // Typed rather than set, so that there is a typing step just before the replacement which it
  // could wrongly be merged into.
  typeText(L"cat cat");
  useSearch(L"cat", false, false, L"dog");
  replaceAll();
  EXPECT_EQ(editText(), L"dog dog");
  typeText(L"!");  // typing afterwards starts a new step
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"dog dog");
  command(CMD_UNDO);
  EXPECT_EQ(editText(), L"cat cat");
}

TEST_F(SearchCommands, ReplaceAllOfABadPatternOrAnEmptyDocumentChangesNothing) {
  // The text contains the very character the pattern consists of, so falling back to a plain
  // search would show up as "axb".
  setEditText(L"a(b", 0, 0);
  useSearch(L"(", true, false, L"x");
  replaceAll();
  EXPECT_EQ(editText(), L"a(b");
  EXPECT_FALSE(modified());

  setEditText(L"", 0, 0);
  replaceAll();
  EXPECT_EQ(editText(), L"");
}

// On a large document the control is handed one replacement, from the
// first change to the last, and Undo brings back the text and the caret.
TEST_F(SearchCommands, ReplaceAllHandsTheControlOnlyTheSpanFromTheFirstToTheLastChange) {
  std::wstring text;
  while (text.size() < 500000) text += L"plain words on a line\r\n";
  text.insert(100000, L"needle");
  // Inserted after the first one and further on, so neither shifts the other: the words start at
  // exactly 100000 and 400000.
  text.insert(400000, L"needle");
  for (bool regex : {false, true}) {
    setEditText(text, 10, 10);
    resetUndoHistory();
    useSearch(L"needle", regex, false, L"pin");
    {
      ControlMessages messages(editControl);
      replaceAll();
      EXPECT_EQ(messages.wholeTexts(), 0) << regex;
      ASSERT_EQ(messages.replacements().size(), 1u) << regex;
      const TextReplacement& replaced = messages.replacements()[0];
      EXPECT_EQ(replaced.start, 100000u) << regex;
      EXPECT_EQ(replaced.end, 400006u) << regex;
      // The span ends after the second "needle", at 400006, and is 300006 long. Two words each
      // lose three characters, which leaves 300000.
      EXPECT_EQ(replaced.text.size(), 400006u - 100000u - 6) << regex;
    }
    EXPECT_EQ(editSelection(), Span(10, 10)) << regex;
    command(CMD_UNDO);
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print both half-million-character texts
    // on a failure.
    EXPECT_TRUE(editText() == text) << regex;
    // The whole text was never selected on the way, so Undo brings back the caret.
    EXPECT_EQ(editSelection(), Span(10, 10)) << regex;
  }
}

// Characters outside the ANSI code page keep their places.
TEST_F(SearchCommands, NonAnsiTextKeepsPositionsAndSurvivesReplaceAll) {
  // Positions count UTF-16 units, and the emoji takes two, at 2 and 3. That puts the first "b" at
  // 5 and, after CR, LF, the beta and a space, the second at 10.
  const std::wstring text = L"\u03B1\u65E5\U0001F600 b\r\n\u03B2 b";
  setEditText(text, 0, 0);
  useSearch(L"b", true, true, L"[$0]");
  command(CMD_FIND_NEXT);
  EXPECT_EQ(editSelection(), Span(5, 6));
  command(CMD_FIND_NEXT);
  EXPECT_EQ(editSelection(), Span(10, 11));
  // Drops the selection of the second "b", which would otherwise confine the replacement to it.
  SendMessageW(editControl, EM_SETSEL, 0, 0);
  replaceAll();
  EXPECT_EQ(editText(), L"\u03B1\u65E5\U0001F600 [b]\r\n\u03B2 [b]");
}

TEST_F(SearchCommands, TheDialogShowsItsModeAndTheSettings) {
  struct Shown {
    std::wstring title, button, search;
    bool replaceEnabled = false, regexChecked = false, caseChecked = false;
  };
  // The callback keeps a reference to the record it fills, so the record must outlive the
  // answerer. That is why both records are declared outside the blocks below.
  auto recordAndCancel = [](Shown& shown) {
    return [&shown](HWND box) {
      wchar_t text[64];
      GetWindowTextW(box, text, 64);
      shown.title = text;
      GetDlgItemTextW(box, IDOK, text, 64);
      shown.button = text;
      GetDlgItemTextW(box, IDC_SEARCH_TEXT, text, 64);
      shown.search = text;
      shown.replaceEnabled = IsWindowEnabled(GetDlgItem(box, IDC_REPLACE_TEXT));
      shown.regexChecked = IsDlgButtonChecked(box, IDC_USE_REGEX) == BST_CHECKED;
      shown.caseChecked = IsDlgButtonChecked(box, IDC_CASE_SENSITIVE) == BST_CHECKED;
      click(box, IDCANCEL);
    };
  };
  useSearch(L"x+", true, false);
  Shown find, replace;
  {
    // The answerer has to be waiting before the key is pressed, since the key press does not
    // return until the dialog has been closed.
    DialogAnswerer answer(recordAndCancel(find));
    pressKey(editControl, 'F', MODIFIER_CTRL);
    ASSERT_TRUE(answer.finish());
  }
  {
    DialogAnswerer answer(recordAndCancel(replace));
    pressKey(editControl, 'H', MODIFIER_CTRL);
    ASSERT_TRUE(answer.finish());
  }
  EXPECT_EQ(find.title, L"Find");
  // The ampersand marks the access key and is part of the text that the button returns.
  EXPECT_EQ(find.button, L"&Find");
  EXPECT_FALSE(find.replaceEnabled);
  EXPECT_EQ(replace.title, L"Search and replace");
  EXPECT_EQ(replace.button, L"Replace &all");
  EXPECT_TRUE(replace.replaceEnabled);
  EXPECT_EQ(find.search, L"x+");
  EXPECT_TRUE(find.regexChecked);
  EXPECT_FALSE(find.caseChecked);
}

TEST_F(SearchCommands, ConfirmingInReplaceModeReplacesAllAndCancelStoresNothing) {
  setEditText(L"a-b-c", 0, 0);
  {
    DialogAnswerer answer(confirmDialog(L"-", false, L"+"));
    command(CMD_REPLACE);
    ASSERT_TRUE(answer.finish());
  }
  EXPECT_EQ(editText(), L"a+b+c");
  EXPECT_EQ(searchSettings.replaceText, L"+");
  {
    DialogAnswerer answer([](HWND box) {
      SetDlgItemTextW(box, IDC_SEARCH_TEXT, L"other");
      click(box, IDCANCEL);
    });
    command(CMD_REPLACE);
    ASSERT_TRUE(answer.finish());
  }
  // The cancelled dialog held "other", yet both the setting and the history still show the text
  // confirmed before it.
  EXPECT_EQ(searchSettings.searchText, L"-");
  EXPECT_EQ(searchSettings.searchHistory.items, std::vector<std::wstring>{L"-"});
}

TEST_F(SearchCommands, HistoriesKeepDistinctTextsNewestFirst) {
  for (const wchar_t* text : {L"foo", L"fab", L"foo"}) {
    DialogAnswerer answer(confirmDialog(text));
    command(CMD_FIND);
    ASSERT_TRUE(answer.finish()) << text;
  }
  // Confirming "foo" a second time neither adds another entry nor moves it ahead of "fab".
  const std::vector<std::wstring> expected = {L"fab", L"foo"};
  EXPECT_EQ(searchSettings.searchHistory.items, expected);

  // The dialog lists them in that order.
  std::vector<std::wstring> listed;
  DialogAnswerer answer([&listed](HWND box) {
    const int count = static_cast<int>(SendDlgItemMessageW(box, IDC_SEARCH_TEXT, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // CB_GETLBTEXT is not told the buffer's size, so the buffer must be longer than any listed
      // text; these have three characters.
      wchar_t item[64] = {};
      SendDlgItemMessageW(box, IDC_SEARCH_TEXT, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
      listed.push_back(item);
    }
    click(box, IDCANCEL);
  });
  command(CMD_FIND);
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(listed, expected);
}

TEST_F(SearchCommands, AnUnbalancedParenthesisIsRefusedAndThePlainSearchWorks) {
  setEditText(L"x (a y", 0, 0);
  std::wstring messageTitle, messageText;
  // All start out false, so a callback that gives up early makes the checks fail. They are read
  // after `form.finish()`, when the callback has finished writing them.
  bool stayedOpen = false, focusOnSearchText = false, boxesKept = false, historyUntouched = false;
  DialogAnswerer form([&](HWND box) {
    SetDlgItemTextW(box, IDC_SEARCH_TEXT, L"(a");
    CheckDlgButton(box, IDC_USE_REGEX, BST_CHECKED);
    click(box, IDOK);
    // The message box owned by the dialog lies above it once it is shown.
    HWND error = nullptr;
    // Waits up to about five seconds, and for a visible box, not merely an existing one.
    for (int i = 0; i < 500 && !(error && IsWindowVisible(error)); ++i) {
      Sleep(10);
      error = FindWindowW(L"#32770", L"Error");
    }
    // The answerer below must get the message box and not the search dialog. If it would not, both
    // are closed here, because the command that opened the dialog is still waiting and the test
    // would hang.
    if (!error || findProcessDialog() != error) {  // the checks below then fail
      if (error) PostMessageW(error, WM_COMMAND, IDOK, 0);
      click(box, IDCANCEL);
      return;
    }
    {
      DialogAnswerer message(pressButton(IDOK));  // the syntax message, on top of the dialog
      message.finish();
      messageTitle = message.title();
      messageText = message.text();
    }
    // Gives the dialog time to come back from the message box and set the focus before its state
    // is read.
    Sleep(50);
    stayedOpen = IsWindowVisible(box) != 0;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    // GetFocus reports on the calling thread alone, so the dialog's own thread is asked instead.
    GetGUIThreadInfo(GetWindowThreadProcessId(box, nullptr), &info);
    HWND combo = GetDlgItem(box, IDC_SEARCH_TEXT);
    // A combo box hands the focus to the edit field inside it, so its child counts as well.
    focusOnSearchText = info.hwndFocus == combo || GetParent(info.hwndFocus) == combo;
    // The refused input is already stored in the settings at this point, while the history takes a
    // text only once it is accepted.
    boxesKept = searchSettings.useRegex && searchSettings.searchText == L"(a";
    historyUntouched = searchSettings.searchHistory.items.empty();
    // The same text is confirmed again in the same dialog, now as plain text, and "(a" lies at 2
    // to 4.
    CheckDlgButton(box, IDC_USE_REGEX, BST_UNCHECKED);
    click(box, IDOK);
  });
  command(CMD_FIND);
  ASSERT_TRUE(form.finish());
  EXPECT_EQ(messageTitle, L"Error");
  EXPECT_EQ(messageText, L"Syntax error in the regular expression");
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(focusOnSearchText);
  EXPECT_TRUE(boxesKept);
  EXPECT_TRUE(historyUntouched);
  EXPECT_EQ(editSelection(), Span(2, 4));  // found as plain text
}

TEST(StringList, GrowsByHalfPlusOneAndInsertsAnywhere) {
  StringList list;
  std::vector<int> capacities;
  for (int i = 0; i < 14; ++i) {
    insertString(list, -1, std::to_wstring(i));  // -1 appends
    // Notes a capacity only when it changes. From 3, adding half rounded down plus one gives 5, 8,
    // 13 and 20; the fourteenth string is the first that does not fit in 13.
    if (capacities.empty() || capacities.back() != list.capacity) capacities.push_back(list.capacity);
  }
  EXPECT_EQ(capacities, (std::vector<int>{3, 5, 8, 13, 20}));
  EXPECT_EQ(list.items.front(), L"0");
  EXPECT_EQ(list.items.back(), L"13");
  insertString(list, 0, L"first");
  // Counted from the end, -1 is behind the last string and -2 just in front of it, so "13" stays
  // last.
  insertString(list, -2, L"before last");
  EXPECT_EQ(list.items.front(), L"first");
  EXPECT_EQ(list.items[list.count() - 2], L"before last");
  EXPECT_TRUE(containsString(list, L"7"));
  // Whole strings are compared, so "70" is not found although "7" is in the list.
  EXPECT_FALSE(containsString(list, L"70"));
}

}  // namespace
