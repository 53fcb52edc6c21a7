// Go to line through the command table: the dialog, its warning, and the
// main window's move of the caret to the line asked for.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <thread>

#include "app/editor_state.h"
#include "app/main_window.h"
#include "document/document_state.h"
#include "editing/edit_control.h"
#include "resources/resource_ids.h"
#include "support/dialog_answerer.h"
#include "support/editor_fixture.h"

namespace {

// EnumWindows callback. The pair carries the title in and the window found out; returning FALSE
// ends the enumeration at the first match, and TRUE moves on to the next window. Class #32770 is
// the system's dialog class, which message boxes share, so the title has to tell them apart.
BOOL CALLBACK findTitled(HWND window, LPARAM param) {
  auto* wanted = reinterpret_cast<std::pair<const wchar_t*, HWND>*>(param);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  wchar_t className[16] = {}, title[64] = {};
  GetClassNameW(window, className, 16);
  // Read without a message: the owning thread may be busy waiting for us.
  InternalGetWindowText(window, title, 64);
  if (process == GetCurrentProcessId() && IsWindowVisible(window) &&
      wcscmp(className, L"#32770") == 0 && wcscmp(title, wanted->first) == 0) {
    wanted->second = window;
    return FALSE;
  }
  return TRUE;
}

// Null when this process shows no such dialog at the moment, which lets callers poll it.
HWND processDialogTitled(const wchar_t* title) {
  std::pair<const wchar_t*, HWND> wanted{title, nullptr};
  EnumWindows(findTitled, reinterpret_cast<LPARAM>(&wanted));
  return wanted.second;
}

// Tests the condition before looking at the clock, so one that already holds succeeds without a
// delay; otherwise it polls about every 10 ms until the time is up.
bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs = 5000) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start > timeoutMs) return false;
    Sleep(10);
  }
  return true;
}

std::wstring itemText(HWND dialog, int id) {
  wchar_t text[128] = {};
  GetDlgItemTextW(dialog, id, text, 128);
  return text;
}

// The defaults describe a run in which nothing appeared: shown stays false when the dialog never
// came, and the box strings stay empty when the input was accepted.
struct GoToLineRun {
  bool shown = false;
  std::wstring label, field;
  std::wstring boxTitle, boxText;  // the message box, when one came
  bool stayedOpen = false;         // still open after the box was answered
};

// Opens Go to line through the command table; a helper thread types input
// and presses OK, answers a message box if one comes, then cancels.
GoToLineRun goToLine(const std::wstring& input, bool cancel = false) {
  GoToLineRun run;
  // The command does not return while its dialog is open, so the user's part needs a thread of its
  // own. It writes to run by reference, which is sound because run is neither read nor returned
  // before the join.
  std::thread user([&] {
    HWND dialog = nullptr;
    if (!waitUntil([&] { return (dialog = processDialogTitled(L"Go to line")) != nullptr; })) return;
    run.shown = true;
    run.label = itemText(dialog, IDC_GOLINE_LABEL);
    run.field = itemText(dialog, IDC_GOLINE_NUMBER);
    if (cancel) {
      PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
      return;
    }
    SetDlgItemTextW(dialog, IDC_GOLINE_NUMBER, input.c_str());
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    // Either outcome ends the wait: accepted input closes the dialog, rejected input brings up the
    // error box over it.
    waitUntil([&] { return !IsWindowVisible(dialog) || processDialogTitled(L"Error"); });
    if (processDialogTitled(L"Error")) {
      DialogAnswerer answer(pressButton(IDOK));
      answer.finish();
      run.boxTitle = answer.title();
      run.boxText = answer.text();
      // The box has to be gone before the dialog is looked at, so that stayedOpen tells what
      // happened after the answer and not during it.
      waitUntil([] { return processDialogTitled(L"Error") == nullptr; });
      run.stayedOpen = IsWindowVisible(dialog);
    }
    // A dialog still open after a rejected number must be cancelled, or runCommand below would
    // never return and the join would not be reached.
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  });
  runCommand(CMD_GO_TO_LINE);
  user.join();
  return run;
}

// Puts breaks between the lines only: a trailing one would add an empty last line and make the
// control count one more than asked.
std::wstring numberedLines(int count) {
  std::wstring text;
  for (int line = 1; line <= count; ++line) {
    if (line > 1) text += L"\r\n";
    text += L"line " + std::to_wstring(line);
  }
  return text;
}

int lineStart(int line) {
  return static_cast<int>(SendMessageW(editControl, EM_LINEINDEX, line, 0));
}

class GoToLineDialog : public testing::Test {
 protected:
  // 120 lines, the caret inside line 10.
  void SetUp() override {
    resetDocument();
    setEditText(numberedLines(120));
    const int caret = lineStart(9) + 2;
    SendMessageW(editControl, EM_SETSEL, caret, caret);
  }
};

// Cancelling must also leave the caret where it was, two characters into the line.
TEST_F(GoToLineDialog, OpensWithTheCaretLineAndTheLineCount) {
  GoToLineRun run = goToLine(L"", true);
  ASSERT_TRUE(run.shown);
  EXPECT_EQ(run.label, L"Go to &line (max. 120 : )");
  EXPECT_EQ(run.field, L"10");
  EXPECT_EQ(editSelection(), std::make_pair(DWORD(lineStart(9) + 2), DWORD(lineStart(9) + 2)));
}

TEST_F(GoToLineDialog, GoesToTheStartOfTheLineAsked) {
  struct Case {
    const wchar_t* input;
    int line;  // zero-based
  };
  const Case cases[] = {{L"1", 0}, {L"120", 119}, {L"+5", 14}, {L"-9", 0}, {L"+", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.input)));
    SetUp();
    // Impossible values, so that the checks below pass only if the jump itself refreshed the
    // cached position.
    editor.cachedCaretLine = editor.cachedCaretColumn = -1;
    GoToLineRun run = goToLine(c.input);
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.boxTitle, L"");
    const DWORD start = lineStart(c.line);
    EXPECT_EQ(editSelection(), std::make_pair(start, start));
    // The status line was brought up to date.
    EXPECT_EQ(editor.cachedCaretLine, c.line);
    EXPECT_EQ(editor.cachedCaretColumn, 0);
  }
}

TEST_F(GoToLineDialog, OutOfRangeWarnsAndStaysOpen) {
  const wchar_t* inputs[] = {L"121", L"0", L"", L"abc", L"-10"};
  for (const wchar_t* input : inputs) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(input)));
    SetUp();
    const auto before = editSelection();
    GoToLineRun run = goToLine(input);
    ASSERT_TRUE(run.shown);
    EXPECT_EQ(run.boxTitle, L"Error");
    EXPECT_EQ(run.boxText, L"Line number out of range");
    EXPECT_TRUE(run.stayedOpen);
    EXPECT_EQ(editSelection(), before);
  }
}

TEST_F(GoToLineDialog, WrappedLinesCountAsTheControlShowsThem) {
  runCommand(CMD_AUTO_LINE_WRAP);
  ASSERT_TRUE(documentState.option(OPTION_AUTO_LINE_WRAP));
  setEditText(std::wstring(3000, L'x') + L"\r\nlast");
  // Read while wrapping is on, since the toggle below changes the count. The text has only two
  // lines of its own, so more than 2 proves that the long one was wrapped.
  const int shown = static_cast<int>(SendMessageW(editControl, EM_GETLINECOUNT, 0, 0));
  GoToLineRun run = goToLine(L"", true);
  // Switched back before the assertion, which would leave the test on failure and keep wrapping on
  // for the tests after it.
  runCommand(CMD_AUTO_LINE_WRAP);
  ASSERT_GT(shown, 2);
  EXPECT_EQ(run.label, L"Go to &line (max. " + std::to_wstring(shown) + L" : )");
}

}  // namespace
