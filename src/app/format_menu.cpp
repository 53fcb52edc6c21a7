#include "app/format_menu.h"

#include "app/editor_state.h"
#include "document/document_state.h"
#include "document/encoding_table.h"
#include "resources/menu_popups.h"
#include "resources/resource_ids.h"

namespace {

// Each popup is found by its first command.
constexpr UINT ENCODING_POPUP = CMD_ENCODING_FIRST, LINE_ENDING_POPUP = CMD_LINE_ENDING_CRLF,
               INDENTATION_POPUP = CMD_INDENT_TABS;
constexpr int LINE_ENDING_ITEMS = 3, INDENTATION_ITEMS = 2;

// The radio mark on one item of a popup; a position outside it marks none.
void markRadioItem(UINT popupCommand, int itemCount, int position) {
  HMENU popup = popupHolding(formatMenu(), popupCommand);
  if (position >= 0 && position < itemCount) {
    CheckMenuRadioItem(popup, 0, itemCount - 1, position, MF_BYPOSITION);
    return;
  }
  for (int item = 0; item < itemCount; ++item)
    CheckMenuItem(popup, item, MF_BYPOSITION | MF_UNCHECKED);
}

void showSpacesItem(int tabSpaces) {
  wchar_t text[32];
  if (tabSpaces > 0)
    wsprintfW(text, L"%d &spaces", tabSpaces);
  else
    lstrcpyW(text, L"&Spaces");
  MENUITEMINFOW item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = text;
  SetMenuItemInfoW(popupHolding(formatMenu(), INDENTATION_POPUP), CMD_INDENT_SPACES, FALSE, &item);
}

}  // namespace

HMENU formatMenu() { return popupHolding(GetMenu(editor.mainWindow), CMD_AUTO_LINE_WRAP); }

void showFormatSettings() {
  markRadioItem(ENCODING_POPUP, ENCODING_ROWS, encodingRowOf(documentState.currentEncoding));
  markRadioItem(LINE_ENDING_POPUP, LINE_ENDING_ITEMS, documentState.currentLineEnding);
  showSpacesItem(documentState.tabSpaces);
  markRadioItem(INDENTATION_POPUP, INDENTATION_ITEMS, documentState.tabSpaces > 0 ? 1 : 0);
}
