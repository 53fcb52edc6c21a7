#include "script_objects/edit_handle.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "app/editor_state.h"
#include "app/status_line.h"
#include "editing/second_cursor.h"
#include "editing/undo_history.h"
#include "lauxlib.h"
#include "script/object_helpers.h"
#include "script/script_text.h"
#include "script/ui_thread_call.h"
#include "script_objects/control_handlers.h"
#include "script_objects/script_positions.h"

namespace {

constexpr char EDIT_HANDLE[] = "edithandle";
constexpr char CHOICE_HANDLE[] = "choicehandle";
// EM_GETLINE's buffer states its size in one WORD.
constexpr int LONGEST_EM_GETLINE = 0xFFFF;

// Every reading and change of a control runs on the UI thread (runOnUiThread):
// the document, its undo history, second cursor and status line belong to
// it, and a background script must not race the user's typing there.

struct Selection {
  int start = 0;
  int end = 0;
};

Selection selectionOf(HWND control) {
  DWORD start = 0, end = 0;
  SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

int textLength(HWND control) { return GetWindowTextLengthW(control); }
int lineCount(HWND control) { return static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0)); }
int caretLine(HWND control) { return static_cast<int>(SendMessageW(control, EM_LINEFROMCHAR, -1, 0)); }

std::wstring controlText(HWND control) {
  std::wstring text(textLength(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

// The text of line p by script number (see lineByNumber); empty when there is no such line.
std::wstring lineText(HWND control, int p) {
  const std::optional<int> line = lineByNumber(p, lineCount(control), caretLine(control));
  const LRESULT start = line ? SendMessageW(control, EM_LINEINDEX, *line, 0) : -1;
  if (start < 0) return {};
  const int length = static_cast<int>(SendMessageW(control, EM_LINELENGTH, start, 0));
  if (length <= 0) return {};
  if (length > LONGEST_EM_GETLINE) {
    const std::wstring text = controlText(control);
    return text.substr(start, std::min<int>(length, static_cast<int>(text.size() - start)));
  }
  std::wstring buffer(length + 1, L'\0');
  buffer[0] = static_cast<wchar_t>(length);
  const LRESULT copied = SendMessageW(control, EM_GETLINE, *line, reinterpret_cast<LPARAM>(buffer.data()));
  buffer.resize(copied);
  return buffer;
}

std::wstring selectedText(HWND control) {
  const Selection selection = selectionOf(control);
  if (selection.end <= selection.start) return {};
  const std::wstring text = controlText(control);
  const int end = std::min<int>(selection.end, static_cast<int>(text.size()));
  return text.substr(selection.start, end - selection.start);
}

void pushSelectedText(lua_State* L, HWND control) {
  const std::wstring text = runOnUiThread([control] { return selectedText(control); });
  if (text.empty())
    lua_pushliteral(L, "");
  else
    pushAnsi(L, text);
}

bool hasStyle(HWND control, LONG style) { return (GetWindowLongW(control, GWL_STYLE) & style) != 0; }

// The selection moves without changing the text: scrolled into view, and on
// the document the status line follows. Called on the UI thread.
void moveSelection(HWND control, int start, int end) {
  SendMessageW(control, EM_SETSEL, start, end);
  SendMessageW(control, EM_SCROLLCARET, 0, 0);
  if (control == editor.editControl) updateStatusLine();
}

enum class EditProperty {
  TEXT,
  SELECTED_TEXT,
  SELECTION_START,
  SELECTION_END,
  CURRENT_LINE,
  LINE_COUNT,
  READ_ONLY,
  CLOSED,
  MODIFIED,
  ON_CLOSE,
  WINDOW,
  NONE
};

struct NamedProperty {
  const char* name;
  EditProperty property;
};

constexpr NamedProperty EDIT_PROPERTIES[] = {
    {"text", EditProperty::TEXT},
    {"selText", EditProperty::SELECTED_TEXT},
    {"selectedText", EditProperty::SELECTED_TEXT},
    {"selStart", EditProperty::SELECTION_START},
    {"selectionStart", EditProperty::SELECTION_START},
    {"selEnd", EditProperty::SELECTION_END},
    {"selectionEnd", EditProperty::SELECTION_END},
    {"currentLine", EditProperty::CURRENT_LINE},
    {"lineCount", EditProperty::LINE_COUNT},
    {"readOnly", EditProperty::READ_ONLY},
    {"closed", EditProperty::CLOSED},
    {"modified", EditProperty::MODIFIED},
    {"onClose", EditProperty::ON_CLOSE},
    {"hwnd", EditProperty::WINDOW},
};

EditProperty propertyNamed(const char* name) {
  for (const NamedProperty& entry : EDIT_PROPERTIES)
    if (std::strcmp(entry.name, name) == 0) return entry.property;
  return EditProperty::NONE;
}

// selStart, selEnd or currentLine = p, on the UI thread.
void writePosition(HWND control, EditProperty property, int p) {
  const Selection selection = selectionOf(control);
  if (property == EditProperty::SELECTION_START) {
    moveSelection(control, selectionOffset(p, textLength(control)), selection.end);
  } else if (property == EditProperty::SELECTION_END) {
    moveSelection(control, selection.start, selectionOffset(p, textLength(control)));
  } else if (std::optional<int> line = lineByNumber(p, lineCount(control), caretLine(control))) {
    // A line that does not exist moves nothing.
    const int start = static_cast<int>(SendMessageW(control, EM_LINEINDEX, *line, 0));
    if (start >= 0) moveSelection(control, start, start);
  }
}

HWND checkEdit(lua_State* L) { return *static_cast<HWND*>(luaL_checkudata(L, 1, EDIT_HANDLE)); }

// A position or line number written to a property: any integer but 0.
int checkPosition(lua_State* L) {
  const int p = static_cast<int>(luaL_checkinteger(L, 3));
  if (p == 0) luaL_argerror(L, 3, "0 is not a correct value");
  return p;
}

bool isNumberKey(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TNUMBER || (type == LUA_TSTRING && lua_isnumber(L, index));
}

int editIndex(lua_State* L) {
  HWND control = checkEdit(L);
  if (isNumberKey(L, 2)) {
    const int p = static_cast<int>(lua_tointeger(L, 2));
    pushAnsi(L, runOnUiThread([control, p] { return lineText(control, p); }));
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const char* key = lua_tostring(L, 2);
  switch (propertyNamed(key)) {
    case EditProperty::TEXT: pushAnsi(L, runOnUiThread([control] { return controlText(control); })); break;
    case EditProperty::SELECTED_TEXT: pushSelectedText(L, control); break;
    case EditProperty::SELECTION_START:
      lua_pushinteger(L, runOnUiThread([control] { return selectionOf(control).start; }) + 1);
      break;
    case EditProperty::SELECTION_END:
      lua_pushinteger(L, runOnUiThread([control] { return selectionOf(control).end; }) + 1);
      break;
    case EditProperty::CURRENT_LINE:
      lua_pushinteger(L, runOnUiThread([control] { return caretLine(control); }) + 1);
      break;
    case EditProperty::LINE_COUNT:
      lua_pushinteger(L, runOnUiThread([control] { return lineCount(control); }));
      break;
    case EditProperty::READ_ONLY:
      lua_pushboolean(L, runOnUiThread([control] { return hasStyle(control, ES_READONLY); }));
      break;
    case EditProperty::CLOSED:
      lua_pushboolean(L, !runOnUiThread([control] { return IsWindow(control); }));
      break;
    case EditProperty::MODIFIED:
      lua_pushboolean(L, runOnUiThread([control] { return SendMessageW(control, EM_GETMODIFY, 0, 0) != 0; }));
      break;
    case EditProperty::ON_CLOSE: pushControlHandler(L, control, ON_CLOSE); break;
    case EditProperty::WINDOW: lua_pushlightuserdata(L, control); break;
    case EditProperty::NONE:
      if (!luaL_getmetafield(L, 1, key)) lua_pushnil(L);
      break;
  }
  return 1;
}

int editNewIndex(lua_State* L) {
  HWND control = checkEdit(L);
  const EditProperty property = propertyNamed(luaL_checkstring(L, 2));
  switch (property) {
    case EditProperty::TEXT:
    case EditProperty::SELECTED_TEXT: {
      const std::wstring text = checkWide(L, 3);
      if (property == EditProperty::TEXT)
        replaceInEdit(control, text.c_str(), 0, -1, true);
      else
        replaceInEdit(control, text.c_str(), CURRENT_SELECTION, 0, false);
      break;
    }
    case EditProperty::SELECTION_START:
    case EditProperty::SELECTION_END:
    case EditProperty::CURRENT_LINE: {
      const int p = checkPosition(L);
      runOnUiThread([control, property, p] { writePosition(control, property, p); });
      break;
    }
    case EditProperty::READ_ONLY:
    case EditProperty::MODIFIED: {
      const UINT setter = property == EditProperty::READ_ONLY ? EM_SETREADONLY : EM_SETMODIFY;
      const int on = checkBoolean(L, 3);
      runOnUiThread([control, setter, on] { SendMessageW(control, setter, on, 0); });
      break;
    }
    case EditProperty::ON_CLOSE: setControlHandler(L, control, ON_CLOSE, 3); break;
    default: luaL_argerror(L, 2, "undefined property");
  }
  return 0;
}

int editLength(lua_State* L) {
  HWND control = checkEdit(L);
  lua_pushinteger(L, runOnUiThread([control] { return lineCount(control); }));
  return 1;
}

// insert(text, [start], [end]) and replace, one operation. A text that is
// neither a string nor a number does nothing.
int editInsert(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueText(L, 2);
  if (!text) return 0;
  const int start = static_cast<int>(luaL_optinteger(L, 3, 0));
  const int end = static_cast<int>(luaL_optinteger(L, 4, 0));
  // Positions are mapped on the UI thread, so that the user's typing cannot
  // move the text between mapping and replacing.
  runOnUiThread([control, &text, start, end] {
    if (start == 0) {
      replaceInEdit(control, text->c_str(), CURRENT_SELECTION, 0, false);
      return;
    }
    const int units = textLength(control);
    const int from = insertOffset(start, units);
    const int to = end == 0 ? from : insertOffset(end, units);
    replaceInEdit(control, text->c_str(), from, to, from != to);
  });
  lua_settop(L, 1);
  return 1;
}

int editAppend(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueText(L, 2);
  if (!text) return 0;
  runOnUiThread([control, &text] {
    const int end = textLength(control);
    replaceInEdit(control, text->c_str(), end, end, false);
  });
  lua_settop(L, 1);
  return 1;
}

}  // namespace

void replaceInEdit(HWND control, const wchar_t* text, int start, int end, bool keepSelection) {
  auto work = [=] {
    const bool document = control == editor.editControl;
    if (document) {
      undoHistory.snapshotPending = true;
      noteEdit(0);
    }
    Selection kept;
    if (keepSelection) kept = selectionOf(control);
    if (start >= -1) SendMessageW(control, EM_SETSEL, start, end);
    // The second cursor measures the change from the end of what is
    // replaced. The control reports the change itself (EN_CHANGE to the main
    // window, which moves the second cursor); a second report would move it twice.
    if (document) markEdit(0);
    SendMessageW(control, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
    if (keepSelection) SendMessageW(control, EM_SETSEL, kept.start, kept.end);
    SendMessageW(control, EM_SCROLLCARET, 0, 0);
    if (document) {
      // Whatever edit follows, the user's or a script's, is a step of its own.
      endUndoStep();
      updateStatusLine();
    }
  };
  runOnUiThread(work);
}

HWND checkScriptControl(lua_State* L, int index) {
  void* block = lua_touserdata(L, index);
  if (block && lua_getmetatable(L, index)) {
    for (const char* kind : {EDIT_HANDLE, CHOICE_HANDLE}) {
      luaL_getmetatable(L, kind);
      const bool same = lua_rawequal(L, -1, -2);
      lua_pop(L, 1);
      if (same) {
        lua_pop(L, 1);
        return *static_cast<HWND*>(block);
      }
    }
    lua_pop(L, 1);
  }
  luaL_typerror(L, index, EDIT_HANDLE);
  return nullptr;
}

int luaFocusControlWindow(lua_State* L) {
  HWND control = checkScriptControl(L, 1);
  runOnUiThread([control] { SetForegroundWindow(GetParent(control)); });
  lua_settop(L, 1);
  return 1;
}

int luaCloseControlWindow(lua_State* L) {
  HWND control = checkScriptControl(L, 1);
  runOnUiThread([control] { SendMessageW(GetParent(control), WM_COMMAND, IDCANCEL, 0); });
  return 0;
}

void registerEditHandle(lua_State* L) {
  registerClass(L, EDIT_HANDLE);
  const luaL_Reg fields[] = {
      {"focus", luaFocusControlWindow},
      {"close", luaCloseControlWindow},
      {"insert", editInsert},
      {"append", editAppend},
      {"__index", editIndex},
      {"__newindex", editNewIndex},
      {"__len", editLength},
      {nullptr, nullptr},
  };
  luaL_register(L, nullptr, fields);
  // One function under both names.
  lua_getfield(L, -1, "insert");
  lua_setfield(L, -2, "replace");
  lua_pop(L, 1);
}
