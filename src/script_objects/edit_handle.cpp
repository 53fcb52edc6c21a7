#include "script_objects/edit_handle.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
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
#include "script/unseen_characters.h"
#include "script_objects/control_handlers.h"
#include "script_objects/script_positions.h"

namespace {

constexpr char EDIT_HANDLE[] = "edithandle";
constexpr char CHOICE_HANDLE[] = "choicehandle";
// EM_GETLINE's buffer states its size in one WORD.
constexpr int LONGEST_EM_GETLINE = 0xFFFF;

// Runs work on the UI thread: the document, its undo history, second cursor
// and status line belong to it, and a background script must not race the
// user's typing there.
template <typename Work>
void runOnUi(Work& work) {
  runOnUiThread(UiCall{[](void* context) { (*static_cast<Work*>(context))(); }, &work});
}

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
size_t controlLimit(HWND control) { return static_cast<size_t>(SendMessageW(control, EM_GETLIMITTEXT, 0, 0)); }
int lineCount(HWND control) { return static_cast<int>(SendMessageW(control, EM_GETLINECOUNT, 0, 0)); }
int caretLine(HWND control) { return static_cast<int>(SendMessageW(control, EM_LINEFROMCHAR, -1, 0)); }

std::wstring controlText(HWND control) {
  std::wstring text(textLength(control) + 1, L'\0');
  text.resize(GetWindowTextW(control, text.data(), static_cast<int>(text.size())));
  return text;
}

void pushLine(lua_State* L, HWND control, int line) {
  const LRESULT start = SendMessageW(control, EM_LINEINDEX, line, 0);
  if (start < 0) {
    lua_pushnil(L);
    return;
  }
  const int length = static_cast<int>(SendMessageW(control, EM_LINELENGTH, start, 0));
  if (length <= 0) {
    lua_pushnil(L);
    return;
  }
  if (length > LONGEST_EM_GETLINE) {
    const std::wstring text = controlText(control);
    const size_t units = std::min<size_t>(length, text.size() - std::min<size_t>(start, text.size()));
    pushControlText(L, control, static_cast<int>(start), text.data() + start, units);
    return;
  }
  std::wstring buffer(length + 1, L'\0');
  buffer[0] = static_cast<wchar_t>(length);
  const LRESULT copied = SendMessageW(control, EM_GETLINE, line, reinterpret_cast<LPARAM>(buffer.data()));
  pushControlText(L, control, static_cast<int>(start), buffer.data(), static_cast<size_t>(copied));
}

void pushSelectedText(lua_State* L, HWND control) {
  const Selection selection = selectionOf(control);
  if (selection.end <= selection.start) {
    lua_pushliteral(L, "");
    return;
  }
  const std::wstring text = controlText(control);
  const int end = std::min<int>(selection.end, static_cast<int>(text.size()));
  if (end <= selection.start) {
    lua_pushliteral(L, "");
    return;
  }
  pushControlText(L, control, selection.start, text.data() + selection.start, end - selection.start);
}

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
    if (std::optional<int> line = lineByNumber(p, lineCount(control), caretLine(control)))
      pushLine(L, control, *line);
    else
      lua_pushnil(L);
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const char* key = lua_tostring(L, 2);
  switch (propertyNamed(key)) {
    case EditProperty::TEXT: {
      const std::wstring text = controlText(control);
      pushControlText(L, control, 0, text.data(), text.size());
      break;
    }
    case EditProperty::SELECTED_TEXT: pushSelectedText(L, control); break;
    case EditProperty::SELECTION_START: lua_pushinteger(L, selectionOf(control).start + 1); break;
    case EditProperty::SELECTION_END: lua_pushinteger(L, selectionOf(control).end + 1); break;
    case EditProperty::CURRENT_LINE: lua_pushinteger(L, caretLine(control) + 1); break;
    case EditProperty::LINE_COUNT: lua_pushinteger(L, lineCount(control)); break;
    case EditProperty::READ_ONLY:
      lua_pushboolean(L, (GetWindowLongW(control, GWL_STYLE) & ES_READONLY) != 0);
      break;
    case EditProperty::CLOSED: lua_pushboolean(L, !IsWindow(control)); break;
    case EditProperty::MODIFIED:
      lua_pushboolean(L, SendMessageW(control, EM_GETMODIFY, 0, 0) != 0);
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
      const std::wstring text = checkWideWithin(L, 3, controlLimit(control));
      const EditRefusal refused = property == EditProperty::TEXT
                                      ? replaceInEdit(control, text.c_str(), 0, -1, true)
                                      : replaceInEdit(control, text.c_str(), CURRENT_SELECTION, 0, false);
      if (refused) luaL_error(L, "%s", refused->c_str());
      break;
    }
    case EditProperty::SELECTION_START:
    case EditProperty::SELECTION_END:
    case EditProperty::CURRENT_LINE: {
      const int p = checkPosition(L);
      auto work = [control, property, p] { writePosition(control, property, p); };
      runOnUi(work);
      break;
    }
    case EditProperty::READ_ONLY: SendMessageW(control, EM_SETREADONLY, checkBoolean(L, 3), 0); break;
    case EditProperty::MODIFIED: SendMessageW(control, EM_SETMODIFY, checkBoolean(L, 3), 0); break;
    case EditProperty::ON_CLOSE: setControlHandler(L, control, ON_CLOSE, 3); break;
    default: luaL_argerror(L, 2, "undefined property");
  }
  return 0;
}

int editLength(lua_State* L) {
  lua_pushinteger(L, lineCount(checkEdit(L)));
  return 1;
}

// insert(text, [start], [end]) and replace, one operation. A text that is
// neither a string nor a number does nothing.
int editInsert(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueTextWithin(L, 2, controlLimit(control));
  if (!text) return 0;
  const int start = static_cast<int>(luaL_optinteger(L, 3, 0));
  const int end = static_cast<int>(luaL_optinteger(L, 4, 0));
  // Positions are mapped on the UI thread, so that the user's typing cannot
  // move the text between mapping and replacing.
  EditRefusal refused;
  auto work = [control, &text, start, end, &refused] {
    if (start == 0) {
      refused = replaceInEdit(control, text->c_str(), CURRENT_SELECTION, 0, false);
      return;
    }
    const int units = textLength(control);
    const int from = insertOffset(start, units);
    const int to = end == 0 ? from : insertOffset(end, units);
    refused = replaceInEdit(control, text->c_str(), from, to, from != to);
  };
  runOnUi(work);
  if (refused) return luaL_error(L, "%s", refused->c_str());
  lua_settop(L, 1);
  return 1;
}

int editAppend(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueTextWithin(L, 2, controlLimit(control));
  if (!text) return 0;
  EditRefusal refused;
  auto work = [control, &text, &refused] {
    const int end = textLength(control);
    refused = replaceInEdit(control, text->c_str(), end, end, false);
  };
  runOnUi(work);
  if (refused) return luaL_error(L, "%s", refused->c_str());
  lua_settop(L, 1);
  return 1;
}

// The span start..end (-1: to the end; CURRENT_SELECTION: the selection) of
// the control's text, within it.
Selection spanOf(HWND control, int start, int end) {
  const int length = textLength(control);
  Selection span = start == CURRENT_SELECTION ? selectionOf(control) : Selection{start, end};
  if (span.end < 0 || span.end > length) span.end = length;
  span.start = std::clamp(span.start, 0, span.end);
  return span;
}

// Why the replacement may not happen: the control would grow beyond its
// limit, or lose characters the script was handed unseen. Moves what the
// script was handed unseen with the change when it may.
EditRefusal refusalOf(HWND control, const Selection& span, size_t inserted) {
  const size_t after = static_cast<size_t>(textLength(control) - (span.end - span.start)) + inserted;
  if (after > controlLimit(control)) return tooLargeText(after, controlLimit(control));
  return refuseOverUnseen(control, span.start, span.end, static_cast<int>(inserted));
}

EditRefusal applyReplacement(HWND control, const wchar_t* text, int start, int end, bool keepSelection) {
  if (EditRefusal refused = refusalOf(control, spanOf(control, start, end), std::wcslen(text))) return refused;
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
  return std::nullopt;
}

}  // namespace

EditRefusal replaceInEdit(HWND control, const wchar_t* text, int start, int end, bool keepSelection) {
  EditRefusal refused;
  auto work = [&] {
    // The UI thread must not unwind through the window procedure that runs this.
    try {
      refused = applyReplacement(control, text, start, end, keepSelection);
    } catch (const std::bad_alloc&) {
      refused = "not enough memory";
    }
  };
  runOnUi(work);
  return refused;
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
  SetForegroundWindow(GetParent(checkScriptControl(L, 1)));
  lua_settop(L, 1);
  return 1;
}

int luaCloseControlWindow(lua_State* L) {
  SendMessageW(GetParent(checkScriptControl(L, 1)), WM_COMMAND, IDCANCEL, 0);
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
