// The Format menu follows the document's encoding, line ending and
// indentation, and its commands set them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/editor_state.h"
#include "app/format_menu.h"
#include "app/main_window.h"
#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/format_setters.h"
#include "resources/resource_ids.h"
#include "support/editor_fixture.h"

namespace {

// The tests pass position 0 for the encodings, 1 for the line endings and 2 for the indentation.
HMENU popup(int position) { return GetSubMenu(formatMenu(), position); }

// Positions of the popup's items that carry a check mark.
std::vector<int> markedItems(int popupPosition) {
  // Collects every marked position rather than stopping at the first, so that comparing with a
  // one-element vector also fails when an old mark was left beside the new one.
  std::vector<int> marked;
  HMENU menu = popup(popupPosition);
  for (int item = 0; item < GetMenuItemCount(menu); ++item)
    if (GetMenuState(menu, item, MF_BYPOSITION) & MF_CHECKED) marked.push_back(item);
  return marked;
}

// The radio style is part of the item's type, not of its state, so it takes GetMenuItemInfoW; TRUE
// makes item a position instead of a command id.
bool isRadio(int popupPosition, int item) {
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_FTYPE;
  GetMenuItemInfoW(popup(popupPosition), item, TRUE, &info);
  return (info.fType & MFT_RADIOCHECK) != 0;
}

std::wstring itemText(int popupPosition, UINT id) {
  // The zeroed buffer makes an id that the popup lacks come back as an empty string. Texts longer
  // than 63 characters would be cut.
  wchar_t text[64] = {};
  GetMenuStringW(popup(popupPosition), id, text, 64, MF_BYCOMMAND);
  return text;
}

// documentState outlives a single test, so TearDown puts back the values the tests change;
// indentation 0 means tabs.
class FormatMenu : public testing::Test {
 protected:
  void SetUp() override { ensureEditorStarted(); }
  void TearDown() override {
    setEncoding(0);
    setLineEnding(0);
    setIndentation(0);
    documentState.defaultTabSpaces = 0;
  }
};

TEST_F(FormatMenu, MenuTextsAndIdsMatchTheEncodingTable) {
  for (int row = 0; row < ENCODING_ROWS; ++row) {
    EXPECT_EQ(GetMenuItemID(popup(0), row), static_cast<UINT>(encodingTable[row].menuId));
    EXPECT_EQ(itemText(0, encodingTable[row].menuId), encodingTable[row].menuText);
  }
}

// Three kinds of value: 65001 belongs to row 2, the negative value -5 to row 7, and 1252 has no
// row. The last is still stored as the current encoding, but the previous mark has to go.
TEST_F(FormatMenu, EncodingMarksItsRowOrNone) {
  setEncoding(65001);
  EXPECT_EQ(documentState.currentEncoding, 65001);
  EXPECT_EQ(markedItems(0), std::vector<int>{2});
  EXPECT_TRUE(isRadio(0, 2));
  setEncoding(-5);
  EXPECT_EQ(markedItems(0), std::vector<int>{7});
  setEncoding(1252);
  EXPECT_EQ(documentState.currentEncoding, 1252);
  EXPECT_TRUE(markedItems(0).empty());
}

TEST_F(FormatMenu, EncodingCommandsSetTheirRow) {
  for (int row = 0; row < ENCODING_ROWS; ++row) {
    // The command ids run from 1210 in table order, so row 3 is set by 1213. Reordering the table
    // without the ids breaks this.
    command(1210 + row);
    EXPECT_EQ(documentState.currentEncoding, encodingTable[row].value) << row;
    EXPECT_EQ(markedItems(0), std::vector<int>{row});
  }
}

TEST_F(FormatMenu, LineEnding) {
  command(CMD_LINE_ENDING_LF);
  EXPECT_EQ(documentState.currentLineEnding, LINE_ENDING_LF);
  EXPECT_EQ(markedItems(1), std::vector<int>{1});
  command(CMD_LINE_ENDING_CR);
  EXPECT_EQ(documentState.currentLineEnding, LINE_ENDING_CR);
  EXPECT_EQ(markedItems(1), std::vector<int>{2});
  setLineEnding(7);
  EXPECT_EQ(documentState.currentLineEnding, 7) << "kept for scripts to read back";
  EXPECT_TRUE(markedItems(1).empty());
}

// Widths are limited to 0 to 8: 12 is stored as 8 and -3 as 0. Zero selects tabs, which marks item
// 0 and gives the spaces item its plain text back; other widths mark item 1 and show their number
// in it.
TEST_F(FormatMenu, IndentationClampsAndRenamesTheSpacesItem) {
  struct Case {
    int wanted;
    int stored;
    const wchar_t* level;
    const wchar_t* spacesText;
    int marked;
  } cases[] = {
      {12, 8, L"        ", L"8 &spaces", 1},
      {-3, 0, L"\t", L"&Spaces", 0},
      {3, 3, L"   ", L"3 &spaces", 1},
      {0, 0, L"\t", L"&Spaces", 0},
  };
  for (const Case& c : cases) {
    setIndentation(c.wanted);
    EXPECT_EQ(documentState.tabSpaces, c.stored) << c.wanted;
    EXPECT_STREQ(documentState.indentString(), c.level) << c.wanted;
    EXPECT_EQ(documentState.indentPattern[0], L'^');
    EXPECT_EQ(itemText(2, CMD_INDENT_SPACES), c.spacesText) << c.wanted;
    EXPECT_EQ(markedItems(2), std::vector<int>{c.marked}) << c.wanted;
  }
}

TEST_F(FormatMenu, IndentationCommands) {
  // The spaces command takes its width from defaultTabSpaces, where 0 means that none is set.
  documentState.defaultTabSpaces = 0;
  command(CMD_INDENT_SPACES);
  EXPECT_EQ(documentState.tabSpaces, 4) << "without a default, four spaces";
  documentState.defaultTabSpaces = 2;
  command(CMD_INDENT_SPACES);
  EXPECT_EQ(documentState.tabSpaces, 2);
  command(CMD_INDENT_TABS);
  EXPECT_EQ(documentState.tabSpaces, 0);
  EXPECT_STREQ(documentState.indentString(), L"\t");
}

}  // namespace
