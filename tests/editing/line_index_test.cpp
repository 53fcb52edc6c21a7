// The line index finds the lines the edit control finds, in one pass.
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>

#include "editing/edit_control.h"
#include "editing/line_index.h"
#include "support/control_fixture.h"

namespace {

// Texts with every kind of break the control knows: CR LF, a lone LF, the
// soft break CR CR LF, and lone CRs that break nothing.
std::wstring randomText(std::mt19937& random) {
  // The pieces are joined without separators, so neighbours can form further breaks: a lone CR
  // followed by a lone LF becomes a CR LF. The emoji takes two units, which also puts positions
  // inside a surrogate pair.
  static const wchar_t* const pieces[] = {L"a", L"bc", L"\r\n", L"\n", L"\r", L"\r\r\n", L"\U0001F600",
                                          L"a longer run of text than one block"};
  std::wstring text;
  // Both bounds are included, so an empty text can come up; the control counts one line in it, and
  // so must the index.
  const int count = std::uniform_int_distribution<int>(0, 14)(random);
  for (int i = 0; i < count; ++i)
    text += pieces[std::uniform_int_distribution<size_t>(0, std::size(pieces) - 1)(random)];
  return text;
}

class LineIndexAgainstTheControl : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    // Without ES_AUTOHSCROLL a multiline control wraps at its width, and its line count would no
    // longer depend on the breaks alone.
    control_ = CreateWindowW(L"EDIT", L"", WS_POPUP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL, 0, 0, 800,
                             600, editorWindow(), nullptr, GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control_, EM_LIMITTEXT, EDIT_TEXT_LIMIT, 0);
  }
  void TearDown() override { DestroyWindow(control_); }
  HWND control_ = nullptr;
};

TEST_F(LineIndexAgainstTheControl, CountsStartsLengthsAndLinesOfPositions) {
  std::mt19937 random(3);
  for (int round = 0; round < 400; ++round) {
    const std::wstring text = randomText(random);
    SetWindowTextW(control_, text.c_str());
    const LineIndex index(text);
    const std::string context = testing::PrintToString(text);
    ASSERT_EQ(index.count(), SendMessageW(control_, EM_GETLINECOUNT, 0, 0)) << context;
    for (int line = 0; line < index.count(); ++line) {
      ASSERT_EQ(index.start(line), SendMessageW(control_, EM_LINEINDEX, line, 0)) << context << " line " << line;
      // EM_LINELENGTH takes a character position, not a line number, so the line's start is
      // passed.
      ASSERT_EQ(static_cast<LRESULT>(index.line(text, line).size()),
                SendMessageW(control_, EM_LINELENGTH, index.start(line), 0))
          << context << " line " << line;
    }
    // The position after the last unit is asked for too; after a final break it belongs to the
    // empty last line.
    for (int position = 0; position <= static_cast<int>(text.size()); ++position)
      ASSERT_EQ(index.lineOf(position), SendMessageW(control_, EM_LINEFROMCHAR, position, 0))
          << context << " position " << position;
  }
}

TEST(LineIndex, ReadsEachLineWithoutItsBreak) {
  // The lone CR stays inside the fourth line, and the closing CR LF opens a fifth, empty one: four
  // breaks, five lines.
  const std::wstring text = L"one\r\ntwo\nthree\r\r\nfour\rstill four\r\n";
  const LineIndex index(text);
  const wchar_t* lines[] = {L"one", L"two", L"three", L"four\rstill four", L""};
  ASSERT_EQ(index.count(), static_cast<int>(std::size(lines)));
  for (int line = 0; line < index.count(); ++line) EXPECT_EQ(index.line(text, line), lines[line]) << line;
}

}  // namespace
