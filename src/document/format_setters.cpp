#include "document/format_setters.h"
#include "resources/messages.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/recovery_copies.h"
#include "editing/edit_control.h"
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

}  // namespace

HMENU formatMenu() { return popupHolding(GetMenu(editorWindow()), CMD_AUTO_LINE_WRAP); }

void setEncoding(int value) {
  documentState.currentEncoding = value;
  markRadioItem(ENCODING_POPUP, ENCODING_ROWS, encodingRowOf(value));
  recoveryDetailsChanged();
}

void setLineEnding(int value) {
  documentState.currentLineEnding = value;
  markRadioItem(LINE_ENDING_POPUP, LINE_ENDING_ITEMS, value);
  recoveryDetailsChanged();
}

void setIndentation(int wanted) {
  documentState.tabSpaces = std::clamp(wanted, 0, INDENT_UNITS);
  applyTabStops(editControl, documentState.tabSpaces);

  const std::wstring level = documentState.tabSpaces == 0 ? L"\t" : std::wstring(documentState.tabSpaces, L' ');
  std::wstring pattern = L"^" + level;
  pattern.copy(documentState.indentPattern, pattern.size());
  documentState.indentPattern[pattern.size()] = L'\0';

  wchar_t text[32];
  if (documentState.tabSpaces > 0)
    wsprintfW(text, L"%d &spaces", documentState.tabSpaces);
  else
    lstrcpyW(text, L"&Spaces");
  HMENU popup = popupHolding(formatMenu(), INDENTATION_POPUP);
  MENUITEMINFOW item = {};
  item.cbSize = sizeof item;
  item.fMask = MIIM_STRING;
  item.dwTypeData = text;
  SetMenuItemInfoW(popup, CMD_INDENT_SPACES, FALSE, &item);
  markRadioItem(INDENTATION_POPUP, INDENTATION_ITEMS, documentState.tabSpaces > 0 ? 1 : 0);
}
