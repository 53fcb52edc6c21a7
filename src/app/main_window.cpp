/*
 * Turns the main window's messages into work on the document, the edit control, the search and the
 * scripts. mainWindowProc sorts them: commands go through onCommand to runCommand, WM_USER
 * requests to onPrivateMessage, and other instances' WM_COPYDATA to answerInstanceRequest. The
 * handlers share the records editor and documentState, and they change an option or the DPI there
 * before they rebuild whatever is derived from it.
 */
#include "app/main_window.h"

#include <cwchar>

#include "app/dropped_files.h"
#include "app/edit_keys.h"
#include "app/editor_state.h"
#include "app/fatal_error.h"
#include "app/other_instances.h"
#include "app/status_line.h"
#include "app/window_fonts.h"
#include "app/window_layout.h"
#include "document/document_events.h"
#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/format_setters.h"
#include "document/open_document.h"
#include "document/save_document.h"
#include "document/text_conversion.h"
#include "editing/edit_control.h"
#include "editing/go_to_line.h"
#include "editing/line_index.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "resources/menu_popups.h"
#include "resources/messages.h"
#include "resources/private_messages.h"
#include "resources/resource_ids.h"
#include "script/editor_events.h"
#include "script/ui_call.h"
#include "script_objects/custom_command_table.h"
#include "script_objects/window_object.h"
#include "search/search_commands.h"
#include "search/search_dialog.h"
#include "settings/recent_files.h"

namespace {

void focusEdit() { SetFocus(editControl); }

void sendToEdit(UINT message) {
  SendMessageW(editControl, message, 0, 0);
  focusEdit();
}

void selectAll() {
  showRange(editControl, 0, -1);
  updateStatusLine();
  focusEdit();
}

// XOR flips the option first; the check mark is then read back from the new state, so menu and
// option agree.
void toggleOption(int id, int flag) {
  documentState.options ^= flag;
  CheckMenuItem(formatMenu(), id, MF_BYCOMMAND | (documentState.option(flag) ? MF_CHECKED : MF_UNCHECKED));
}

// A control of the other kind takes the text, and scripts' edit object follows it.
void toggleLineWrap() {
  // The flip must precede editControlSetup, which reads this option to decide whether the new
  // control wraps.
  documentState.options ^= OPTION_AUTO_LINE_WRAP;
  replaceEditControl(editControlSetup());
  followEditControl(editControl);
  SetFocus(editControl);
  CheckMenuItem(formatMenu(), CMD_AUTO_LINE_WRAP,
                MF_BYCOMMAND | (documentState.option(OPTION_AUTO_LINE_WRAP) ? MF_CHECKED : MF_UNCHECKED));
  updateStatusLine();
}

void toggleStatusBar() {
  toggleOption(CMD_SHOW_STATUS_BAR, OPTION_SHOW_STATUS_BAR);
  ShowWindow(editor.statusLine, documentState.option(OPTION_SHOW_STATUS_BAR) ? SW_SHOW : SW_HIDE);
}

void closeMainWindow() {
  // A refusal here leaves the window open, and scripts hear nothing of the closing. Otherwise they
  // get the path, or null for a document without one, before the quit message ends the message
  // loop.
  if (!confirmSaveChanges(NEXT_CLOSING)) return;
  documentEvents.beforeClose(documentState.currentPath ? documentState.currentPath->c_str() : nullptr);
  PostQuitMessage(0);
}

void onCommand(WPARAM wParam) {
  // The edit control reports its changes through WM_COMMAND too, with the notification code in the
  // high word. They are dealt with before the low word is read as a command id.
  if (HIWORD(wParam) == EN_CHANGE) {
    forgetDocumentLines();
    followEditChange();
    return;
  }
  const int id = LOWORD(wParam);
  runCommand(id);
  // Ids without a case in runCommand pass through it without effect and are matched by range here.
  // An encoding's offset is its table index: CMD_ENCODING_FIRST + 2 selects encodingTable[2], so
  // ids and table must keep the same order.
  if (id >= CMD_ENCODING_FIRST && id <= CMD_ENCODING_LAST)
    setEncoding(encodingTable[id - CMD_ENCODING_FIRST].value);
  else if (id >= CMD_SCRIPT_FIRST)
    runCustomCommand(id);
}

void openWithDialog(int mode) {
  if (confirmSaveChanges(NEXT_ANOTHER_FILE)) showOpenDialog(mode);
}

// The window moved to a screen of another DPI: the fonts keep their point
// sizes, the layout its proportions, and the system's suggested place is taken.
void onDpiChanged(int dpi, const RECT& suggested) {
  // Stored before the fonts are renewed and the children laid out, since both are made for this
  // value.
  editor.dpi = dpi;
  renewWindowFonts();
  SetWindowPos(editor.mainWindow, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  layoutChildren();  // the size may be the same, which sends no WM_SIZE
}

void onPrivateMessage(WPARAM selector, LPARAM lParam) {
  switch (selector) {
    case UM_CALL:
      // A null result from takeSentUiCall means nothing is run for this lParam.
      if (const UiCall* call = takeSentUiCall(lParam)) call->procedure(call->context);
      break;
    case UM_GOTO_LINE: {
      const int index = rowStart(editControl, static_cast<int>(lParam));
      // Equal start and end make an empty selection, which puts the caret at the start of the row.
      showRange(editControl, index, index);
      updateStatusLine();
      break;
    }
    case UM_REPLACE_ALL: replaceAllRequest(); break;
    case UM_EDIT_KEY: handleEditKey(lParam); break;
    case UM_OPEN_REQUEST: openRequestedDocument(); break;
  }
}

}  // namespace

EditControlSetup editControlSetup() {
  EditControlSetup setup;
  setup.parent = editor.mainWindow;
  setup.place = currentChildLayout().edit;
  setup.wrap = documentState.option(OPTION_AUTO_LINE_WRAP);
  setup.font = editor.editorFont;
  setup.tabSpaces = documentState.tabSpaces;
  return setup;
}

void layoutChildren() {
  const ChildLayout layout = currentChildLayout();
  const auto place = [](HWND child, const RECT& r) {
    // MoveWindow wants a width and a height while the layout holds edges: left 10 and right 810
    // give a width of 800.
    MoveWindow(child, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
  };
  place(editControl, layout.edit);
  place(editor.statusLine, layout.status);
}

void runCommand(int id) {
  // Recent files are a range of ids, turned into an index from 0 before the switch on single
  // commands.
  if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) return openRecentFile(id - CMD_RECENT_FIRST);
  switch (id) {
    case CMD_NEW: newDocument(); break;
    case CMD_OPEN: openWithDialog(0); break;
    case CMD_OPEN_SELECTED_ENCODING: openWithDialog(OPEN_SELECTED_ENCODING); break;
    case CMD_SAVE: saveCurrentDocument(); break;
    case CMD_SAVE_AS: saveDocumentAs(); break;
    // Sent as WM_CLOSE so that leaving by the menu asks the same save question as closing the
    // window.
    case CMD_EXIT: SendMessageW(editor.mainWindow, WM_CLOSE, 0, 0); break;
    case CMD_OPEN_NEW_INSTANCE: showNewInstanceDialog(); break;
    case CMD_COPY: sendToEdit(WM_COPY); break;
    case CMD_CUT: sendToEdit(WM_CUT); break;
    case CMD_PASTE: sendToEdit(WM_PASTE); break;
    case CMD_SELECT_ALL: selectAll(); break;
    case CMD_GO_TO_LINE: showGoToLineDialog(); break;
    case CMD_FIND: showSearchDialog(SEARCH_MODE_FIND); break;
    case CMD_REPLACE: showSearchDialog(SEARCH_MODE_REPLACE); break;
    case CMD_FIND_NEXT: findNext(); break;
    case CMD_FIND_PREVIOUS: findPrevious(); break;
    case CMD_UNDO: undoStep(); break;
    case CMD_REDO: redoStep(); break;
    case CMD_SWITCH_CURSOR: switchCursor(); break;
    case CMD_JOIN_CURSORS: joinCursors(); break;
    case CMD_SELECT_TO_SECOND_CURSOR: selectToSecondCursor(); break;
    case CMD_LINE_ENDING_CRLF:
    case CMD_LINE_ENDING_LF:
    // The offset from the CRLF id is the value passed on, 0 for CRLF itself, so renumbering these
    // ids changes what setLineEnding receives.
    case CMD_LINE_ENDING_CR: setLineEnding(id - CMD_LINE_ENDING_CRLF); break;
    case CMD_RELOAD: reloadDocument(OPEN_KEEP_SELECTION); break;
    case CMD_RELOAD_SELECTED_ENCODING: reloadDocument(OPEN_SELECTED_ENCODING | OPEN_KEEP_SELECTION); break;
    case CMD_AUTO_RELOAD: toggleOption(id, OPTION_AUTO_RELOAD); break;
    case CMD_AUTO_LINE_WRAP: toggleLineWrap(); break;
    case CMD_FOLLOW_INDENT: toggleOption(id, OPTION_FOLLOW_INDENTATION); break;
    case CMD_SMART_HOME: toggleOption(id, OPTION_SMART_HOME); break;
    case CMD_SHOW_STATUS_BAR: toggleStatusBar(); break;
    case CMD_INDENT_TABS: setIndentation(0); break;
    // A default of 0 or less gives no width for spaces, so 4 is used; a default of 2 stays 2.
    case CMD_INDENT_SPACES: setIndentation(documentState.defaultTabSpaces > 0 ? documentState.defaultTabSpaces : 4); break;
    case CMD_ABOUT:
      MessageBoxW(editor.mainWindow, ABOUT_TEXT, CAPTION_ABOUT, MB_ICONINFORMATION);
      break;
    // Needs no break, as handleFatalError does not return.
    case CMD_FATAL_ERROR: handleFatalError(0);
  }
}

std::optional<std::wstring> copyDataPath(const COPYDATASTRUCT* data) {
  if (!data || !data->lpData) return std::nullopt;
  const DWORD bytes = data->cbData;
  // cbData counts bytes, so the limit of 32768 units is 65536 bytes, terminator included.
  if (bytes == 0 || bytes % 2 != 0 || bytes > MAX_COPYDATA_PATH_UNITS * sizeof(wchar_t))
    return std::nullopt;
  const wchar_t* units = static_cast<const wchar_t*>(data->lpData);
  // The search is bounded by the block, so it reads nothing beyond cbData. Ten bytes holding four
  // characters and a zero give length 4 of 5 units and pass; eight bytes without the zero give 4
  // of 4 and are refused. A lone zero unit passes as an empty path.
  const size_t length = wcsnlen(units, bytes / sizeof(wchar_t));
  if (length == bytes / sizeof(wchar_t)) return std::nullopt;  // no terminator inside
  return std::wstring(units, length);
}

// No value means the request is of another kind and goes on to the default handling; a known
// request with a malformed path is answered with 0.
std::optional<LRESULT> answerInstanceRequest(const COPYDATASTRUCT* data) {
  if (!data || (data->dwData != CD_IS_OPEN && data->dwData != CD_OPEN)) return std::nullopt;
  std::optional<std::wstring> path = copyDataPath(data);
  if (!path) return 0;
  if (data->dwData == CD_IS_OPEN)
    return documentState.currentPath && compareWide(documentState.currentPath->c_str(), path->c_str()) == 0;
  acceptOpenRequest(*path);
  return 1;
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layoutChildren();
      return 1;
    case WM_ACTIVATE:
      if (wParam != 0 && documentState.option(OPTION_AUTO_RELOAD)) checkExternalChange();
      // Goes on to DefWindowProcW, which gives the window the focus on activation; WM_SETFOCUS
      // then hands it to the edit control.
      break;
    case WM_SETFOCUS:
      focusEdit();
      return 1;
    case WM_CLOSE:
      closeMainWindow();
      return 1;
    case WM_COMMAND:
      onCommand(wParam);
      // processMessage clears this before translating an accelerator and reads it afterwards.
      // Setting it after onCommand keeps the mark even if messages processed during the command
      // cleared it.
      editor.commandHandled = 1;
      return 1;
    case WM_USER:
      onPrivateMessage(wParam, lParam);
      break;
    case WM_DROPFILES:
      onDropFiles(reinterpret_cast<HDROP>(wParam));
      return 0;
    case WM_DPICHANGED:
      onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_COPYDATA:
      // Tests whether there is a reply, not its value, so a reply of 0 is returned as well.
      if (auto reply = answerInstanceRequest(reinterpret_cast<const COPYDATASTRUCT*>(lParam)))
        return *reply;
      break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}
