// A paste the document's control could not take whole is refused with one
// message, and nothing of it pasted.
#include "editing/document_control.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "editing/clipboard.h"
#include "editing/edit_control.h"
#include "resources/messages.h"
#include "support/address_space.h"
#include "support/control_fixture.h"
#include "support/dialog_answerer.h"

namespace {

class PasteTest : public testing::Test {
 protected:
  void SetUp() override {
    ensureDocumentWindow();
    clearText();
    setEditText(L"kept", 4, 4);
  }
  void TearDown() override {
    SendMessageW(editControl, EM_LIMITTEXT, EDIT_TEXT_LIMIT, 0);
    SendMessageW(editControl, EM_SETREADONLY, FALSE, 0);
    setKeyState(VK_SHIFT, false);
    clearText();
  }
};

// The three ways a user pastes.
const struct {
  const char* name;
  std::function<void()> paste;
} PASTES[] = {
    {"WM_PASTE", [] { SendMessageW(editControl, WM_PASTE, 0, 0); }},
    {"Ctrl+V", [] { SendMessageW(editControl, WM_CHAR, 0x16, 0); }},
    {"Shift+Insert",
     [] {
       setKeyState(VK_SHIFT, true);
       SendMessageW(editControl, WM_KEYDOWN, VK_INSERT, 0);
       setKeyState(VK_SHIFT, false);
     }},
};

TEST_F(PasteTest, TextPastWhatTheControlHoldsIsRefusedWhole) {
  SendMessageW(editControl, EM_LIMITTEXT, 10, 0);
  for (const auto& way : PASTES) {
    SCOPED_TRACE(way.name);
    setEditText(L"kept", 4, 4);
    ASSERT_TRUE(copyTextToClipboard(L"1234567", 0));  // one past the limit
    EXPECT_EQ(answerEveryBox(way.paste), std::vector<std::wstring>{PASTE_TOO_LARGE});
    EXPECT_EQ(editText(), L"kept");
    // Over a selection it fits: the selected units go.
    setEditText(L"kept", 0, 1);
    EXPECT_EQ(answerEveryBox(way.paste), std::vector<std::wstring>{});
    EXPECT_EQ(editText(), L"1234567ept");
  }
}

// The control lays out a line in tables each in one piece (the same measure
// as for scripts' texts): a line longer than the largest free block can
// hold is refused, though as much text in short lines goes in.
TEST_F(PasteTest, ALineTooLongForTheLargestFreeBlockIsRefused) {
  constexpr SIZE_T PIECE = 8 * 1024 * 1024;
  const std::wstring longLine(2000000, L'y');
  std::wstring lines;
  for (int i = 0; i < 1000; ++i) lines += L"\r\n" + std::wstring(998, L'y');
  ASSERT_TRUE(copyTextToClipboard(longLine.c_str(), 0));
  {
    const AddressSpaceInPieces pieces(PIECE);
    ASSERT_LT(addressSpace().largestFree, 3 * PIECE);
    for (const auto& way : PASTES) {
      SCOPED_TRACE(way.name);
      EXPECT_EQ(answerEveryBox(way.paste), std::vector<std::wstring>{PASTE_NOT_ENOUGH_MEMORY});
      EXPECT_EQ(editText(), L"kept");
    }
  }
  ASSERT_TRUE(copyTextToClipboard(lines.c_str(), 0));
  {
    const AddressSpaceInPieces pieces(PIECE);
    EXPECT_EQ(answerEveryBox(PASTES[0].paste), std::vector<std::wstring>{});
    EXPECT_EQ(GetWindowTextLengthW(editControl), 1000004);
  }
}

TEST_F(PasteTest, AReadOnlyControlPastesNothingAndSaysNothing) {
  SendMessageW(editControl, EM_LIMITTEXT, 10, 0);
  SendMessageW(editControl, EM_SETREADONLY, TRUE, 0);
  ASSERT_TRUE(copyTextToClipboard(L"1234567", 0));
  EXPECT_EQ(answerEveryBox(PASTES[0].paste), std::vector<std::wstring>{});
  EXPECT_EQ(editText(), L"kept");
}

}  // namespace
