// The editor's regular-expression search on texts of any length up to the
// largest document, and what it says when a pattern is too much for it.
#include <gtest/gtest.h>

#include <thread>

#include "app/editor_state.h"
#include "editing/edit_control.h"
#include "editing/undo_history.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "search/regex_match.h"
#include "search/search_settings.h"
#include "search/text_regex.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"
#include "support/long_matches.h"

namespace {

using Span = std::pair<DWORD, DWORD>;

std::wstring widened(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring widened(const char* text) { return widened(std::string(text)); }

std::string describe(const long_matches::Case& c, size_t length) {
  return std::string(c.kind) + " (" + c.pattern + ") on " + std::to_string(length) + " characters";
}

TEST(LongTexts, PatternsRunAsMachineCode) {
  int jit = 0;
  ASSERT_EQ(pcre_config(PCRE_CONFIG_JIT, &jit), 0);
  EXPECT_EQ(jit, 1);
  EXPECT_TRUE(compileEditorPattern("(\\w+\\s)+x", true)->runsAsMachineCode());
  EXPECT_FALSE(compileEditorPattern("(\\w+\\s)+x", true, MatchEngine::INTERPRETER)->runsAsMachineCode());
}

TEST(LongTexts, TheSearchFindsTheMatchWhateverTheLength) {
  for (const long_matches::Case& c : long_matches::cases())
    for (size_t length : {long_matches::KILO, long_matches::MEGA, long_matches::LARGEST}) {
      if (length == long_matches::LARGEST && !c.atLargest) continue;
      const std::wstring text = widened(c.make(length).text);
      const long_matches::Subject expected = c.make(length);
      int start = -1, end = -1;
      EXPECT_EQ(regexFind(widened(c.pattern), text, 0, true, &start, &end),
                static_cast<int>(expected.matchStart))
          << describe(c, length);
      EXPECT_EQ(end, static_cast<int>(expected.matchEnd)) << describe(c, length);
    }
}

class LongDocuments : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    searchSettings = SearchSettings{};
    searchSettings.useRegex = true;
    searchSettings.caseSensitive = true;
  }
  void TearDown() override { resetDocument(); }
};

// Find next in the document itself, as the user meets it. Wine's EDIT
// control takes minutes to accept the largest document, so the rows run up
// to a megabyte here; the search over the control's text is the one above.
TEST_F(LongDocuments, FindNextSelectsTheMatch) {
  for (size_t length : {long_matches::KILO, long_matches::MEGA})
    for (const long_matches::Case& c : long_matches::cases()) {
      if (length == long_matches::MEGA && !c.atLargest) continue;
      const long_matches::Subject subject = c.make(length);
      setEditText(widened(subject.text), 0, 0);
      searchSettings.searchText = widened(c.pattern);
      SendMessageW(editor.mainWindow, WM_COMMAND, CMD_FIND_NEXT, 0);
      EXPECT_EQ(editSelection(), Span(subject.matchStart, subject.matchEnd)) << describe(c, length);
    }
}

// Where machine code cannot be made, the interpreter finds the same matches;
// on deep ones it runs out of room and says so.
TEST(LongTexts, TheInterpreterFindsThemTooOrGivesUpOutLoud) {
  for (const long_matches::Case& c : long_matches::cases()) {
    const long_matches::Subject subject = c.make(long_matches::KILO);
    int start = -1, end = -1;
    EXPECT_EQ(regexFind(widened(c.pattern), widened(subject.text), 0, true, &start, &end,
                        MatchEngine::INTERPRETER),
              static_cast<int>(subject.matchStart))
        << describe(c, long_matches::KILO);
    EXPECT_EQ(end, static_cast<int>(subject.matchEnd)) << describe(c, long_matches::KILO);
  }
  const std::wstring deep(600000, L'a');  // a million levels and more
  EXPECT_EQ(regexFind(L"(a)+", deep, 0, true, nullptr, nullptr, MatchEngine::INTERPRETER),
            REGEX_TOO_COMPLEX);
  EXPECT_EQ(regexFind(L"(a)+", deep, 0, true), 0);
}

// Machine code runs on a stack of the thread's own: two threads matching
// the same kept pattern at once each get their own answer.
TEST(LongTexts, TwoThreadsSearchWithTheSamePatternAtOnce) {
  const std::wstring as(200000, L'a'), abs = widened(long_matches::repeated("ab", 300000));
  int wrong[2] = {0, 0};
  auto search = [](const std::wstring& text, int& wrongAnswers) {
    for (int round = 0; round < 20; ++round) {
      int start = -1, end = -1;
      regexFind(L"(a|b)+", text, 0, true, &start, &end);
      if (start != 0 || end != static_cast<int>(text.size())) ++wrongAnswers;
    }
  };
  std::thread other(search, std::cref(abs), std::ref(wrong[1]));
  search(as, wrong[0]);
  other.join();
  EXPECT_EQ(wrong[0], 0);
  EXPECT_EQ(wrong[1], 0);
}

struct RunawayCase {
  const char* pattern;
  std::wstring text;
};

// Patterns that backtrack without end on a short text, and one that fails
// a long way at every start position of a longer one.
const RunawayCase RUNAWAYS[] = {
    {"(a+)+$", std::wstring(30, L'a') + L"b"},
    {"(x+x+)+y", std::wstring(5000, L'x')},
    {"(a+)+[bc]", std::wstring(40, L'a') + L"d"},
    {"(?:a|aa)+$", std::wstring(60, L'a') + L"b"},
    {"(a|b)*c", std::wstring(100000, L'a')},
};

TEST(RegexLimits, RunawayPatternsGiveUpOutLoudOnEitherEngine) {
  for (MatchEngine engine : {MatchEngine::FASTEST, MatchEngine::INTERPRETER})
    for (const RunawayCase& c : RUNAWAYS) {
      const std::wstring pattern = widened(c.pattern);
      EXPECT_EQ(regexFind(pattern, c.text, 0, true, nullptr, nullptr, engine), REGEX_TOO_COMPLEX)
          << c.pattern;
      auto before = regexFindBefore(pattern, c.text, static_cast<int>(c.text.size()), true, engine);
      ASSERT_FALSE(before.has_value()) << c.pattern;
      EXPECT_EQ(before.error(), RegexFailure::TOO_COMPLEX) << c.pattern;
      auto replaced = regexReplaceAll(pattern, L"x", c.text, true, nullptr, engine);
      ASSERT_FALSE(replaced.has_value()) << c.pattern;
      EXPECT_EQ(replaced.error(), RegexFailure::TOO_COMPLEX) << c.pattern;
    }
}

// The same pattern with other options, or on the other engine, is another
// pattern: what was kept for one never answers for the other.
TEST(RegexLimits, KeptPatternsAnswerOnlyForTheirOwnOptions) {
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(regexFind(L"B", L"abc", 0, false), 1);
    EXPECT_EQ(regexFind(L"B", L"abc", 0, true), REGEX_NO_MATCH);
    EXPECT_EQ(regexFind(L"(a+)+$", std::wstring(30, L'a') + L"b", 0, true), REGEX_TOO_COMPLEX);
    for (int other = 0; other < 12; ++other)  // more patterns than are kept
      EXPECT_EQ(regexFind(L"x" + std::to_wstring(other), L"ax" + std::to_wstring(other), 0, true), 1);
  }
  EXPECT_EQ(compileEditorPattern("q+", true), compileEditorPattern("q+", true));
}

// Answers the message box that the search puts up and records it.
struct SeenMessage {
  std::wstring title, text;
  HWND owner = nullptr;
  bool warningIcon = false;
};

bool showsWarningIcon(HWND box) {
  HICON warning = LoadIconW(nullptr, IDI_WARNING);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == warning)
      return true;
  return false;
}

// Records the message box and presses its OK button.
void recordAndClose(HWND box, SeenMessage& seen) {
  wchar_t text[200] = {};
  GetWindowTextW(box, text, 200);
  seen.title = text;
  GetDlgItemTextW(box, 0xFFFF, text, 200);  // a message box's text
  seen.text = text;
  seen.owner = GetWindow(box, GW_OWNER);
  seen.warningIcon = showsWarningIcon(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
}

std::function<void(HWND)> recordAndClose(SeenMessage& seen) {
  return [&seen](HWND box) { recordAndClose(box, seen); };
}

// The message box titled "Error" once it is shown, or nullptr.
HWND waitForErrorBox() {
  for (int i = 0; i < 500; ++i) {
    HWND box = FindWindowW(L"#32770", L"Error");
    if (box && IsWindowVisible(box)) {
      Sleep(50);  // let it finish initialising
      return box;
    }
    Sleep(10);
  }
  return nullptr;
}

class GivingUp : public testing::Test {
 protected:
  void SetUp() override {
    resetDocument();
    resetUndoHistory();
    searchSettings = SearchSettings{};
    searchSettings.searchText = L"(a+)+$";
    searchSettings.replaceText = L"x";
    searchSettings.useRegex = true;
  }
};

constexpr wchar_t TOO_COMPLEX[] = L"The regular expression is too complex to search this text";

TEST_F(GivingUp, FindNextAndPreviousSayTheExpressionIsTooComplex) {
  const std::wstring text = L"start " + std::wstring(30, L'a') + L"b";
  for (int command : {CMD_FIND_NEXT, CMD_FIND_PREVIOUS}) {
    setEditText(text, 3, 3);
    SeenMessage seen;
    {
      DialogAnswerer answer(recordAndClose(seen));
      SendMessageW(editor.mainWindow, WM_COMMAND, command, 0);
      ASSERT_TRUE(answer.finish()) << command;
    }
    EXPECT_EQ(seen.title, L"Error") << command;
    EXPECT_EQ(seen.text, TOO_COMPLEX) << command;
    EXPECT_TRUE(seen.warningIcon) << command;
    EXPECT_EQ(editSelection(), Span(3, 3)) << command;
  }
}

TEST_F(GivingUp, ReplaceAllChangesNothingAndSaysSo) {
  const std::wstring text = std::wstring(30, L'a') + L"b\r\nmore";
  for (Span selection : {Span(0, 0), Span(1, 34)}) {
    setEditText(text, selection.first, selection.second);
    SeenMessage seen;
    {
      DialogAnswerer answer(recordAndClose(seen));
      SendMessageW(editor.mainWindow, WM_USER, UM_REPLACE_ALL, 0);
      ASSERT_TRUE(answer.finish());
    }
    EXPECT_EQ(seen.text, std::wstring(TOO_COMPLEX) + L". Nothing was replaced.");
    EXPECT_TRUE(seen.warningIcon);
    EXPECT_EQ(editText(), text);
    EXPECT_FALSE(isModified(editControl));
    // Not left with the whole text selected, where the next key would replace it.
    EXPECT_EQ(editSelection(), selection);
  }
}

// Confirmed in the search dialog, the message comes over the dialog.
TEST_F(GivingUp, TheSearchDialogSaysItOverItself) {
  setEditText(std::wstring(30, L'a') + L"b", 0, 0);
  for (int command : {CMD_FIND, CMD_REPLACE}) {
    SeenMessage seen;
    HWND dialog = nullptr;
    DialogAnswerer form([&](HWND box) {
      dialog = box;
      SetDlgItemTextW(box, IDC_SEARCH_TEXT, L"(a+)+$");
      CheckDlgButton(box, IDC_USE_REGEX, BST_CHECKED);
      PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
      if (HWND message = waitForErrorBox()) recordAndClose(message, seen);
    });
    SendMessageW(editor.mainWindow, WM_COMMAND, command, 0);
    ASSERT_TRUE(form.finish()) << command;
    EXPECT_TRUE(seen.text.starts_with(TOO_COMPLEX)) << command;
    EXPECT_EQ(seen.owner, dialog) << command;
    EXPECT_EQ(editText(), std::wstring(30, L'a') + L"b") << command;
  }
}

}  // namespace
