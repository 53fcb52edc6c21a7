#include "editing/go_to_line.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "editing/edit_control.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "support/control_fixture.h"
#include "support/dialog_answerer.h"

namespace {

TEST(GoToLineTarget, AbsoluteRelativeAndOutOfRange) {
  struct Case {
    const wchar_t* input;
    int expected;  // -1: out of range
  };
  // The caret is on line 10 (index 9) of 120.
  const Case cases[] = {
      {L"1", 0},     {L"120", 119},  {L"121", -1},  {L"0", -1},    {L"", -1},
      {L"abc", -1},  {L"  7", 6},    {L"7abc", 6},  {L"+5", 14},   {L"-9", 0},
      {L"-10", -1},  {L"+", 9},      {L"+110", 119}, {L"+111", -1}, {L"-1", 8},
      {L"99999999999999", -1},       {L"+2147483647", -1},          {L"-2147483648", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "input \"" << testing::PrintToString(std::wstring(c.input))
                                    << "\"");
    // Takes the zero-based caret line and the line count. A signed input counts from the caret:
    // "+110" gives 9 + 110 = 119, the last line, while "+111" gives 120 and is refused. An
    // unsigned one is a 1-based line number, so "120" gives 119 as well.
    std::optional<int> target = goToLineTarget(c.input, 9, 120);
    EXPECT_EQ(target.value_or(-1), c.expected);
  }
}

// The dialog shows the caret's line and the line count, and asks the window
// to go to the line typed, counted from the caret's line after a sign.
TEST(GoToLineDialog, AsksTheWindowToGoToTheLineTyped) {
  ensureDocumentWindow();
  std::wstring text;
  for (int line = 1; line <= 30; ++line) text += L"line\r\n";
  setEditText(text, 50, 50);  // on line 9 (index 8)
  requestsToWindow().clear();
  wchar_t label[64] = {}, field[16] = {};
  DialogAnswerer answer([&](HWND dialog) {
    GetDlgItemTextW(dialog, IDC_GOLINE_LABEL, label, 64);
    GetDlgItemTextW(dialog, IDC_GOLINE_NUMBER, field, 16);
    SetDlgItemTextW(dialog, IDC_GOLINE_NUMBER, L"+5");
    pressButton(IDOK)(dialog);
  });
  showGoToLineDialog();
  ASSERT_TRUE(answer.finish());
  EXPECT_EQ(answer.title(), L"Go to line");
  EXPECT_STREQ(label, L"Go to &line (max. 31 : )");
  EXPECT_STREQ(field, L"9");
  ASSERT_EQ(requestsToWindow().size(), 1u);
  EXPECT_EQ(requestsToWindow()[0], std::make_pair(WPARAM{UM_GOTO_LINE}, LPARAM{13}));
}

}  // namespace
