#include "script_objects/edit_handle.h"

#include <algorithm>
#include <expected>
#include <cwchar>
#include <optional>
#include <string>
#include <vector>

#include "editing/document_control.h"
#include "editing/edit_control.h"
#include "editing/editing_events.h"
#include "editing/followed_selection.h"
#include "editing/line_index.h"
#include "editing/locked_document_text.h"
#include "editing/second_cursor.h"
#include "editing/text_replacement.h"
#include "editing/window_memory.h"
#include "lauxlib.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script/run_on_ui_thread.h"
#include "script/unseen_merge.h"
#include "script_objects/control_handlers.h"
#include "script_objects/object_helpers.h"
#include "script_objects/script_positions.h"
#include "resources/messages.h"

namespace {

constexpr char EDIT_HANDLE[] = "edithandle";
constexpr char CHOICE_HANDLE[] = "choicehandle";

// Every reading and change of a control runs on the UI thread (runOnUiThread):
// the document, its undo history, second cursor and status line belong to
// it, and a background script must not race the user's typing there.

int textLength(HWND control) { return GetWindowTextLengthW(control); }

// Units of a control's text on their way to a script, made on the UI thread:
// the script's bytes, none for no units (an empty text reaches scripts as
// nil) or units that do not convert.
using HandedText = std::optional<std::string>;

HandedText handedText(std::wstring_view units) { return scriptBytes(units.data(), units.size()); }

// The reads below run on the UI thread. The selection is read before the
// text is locked, so that no message reaches the control meanwhile.
HandedText lineByScriptNumber(HWND control, int p) {
  const int caret = p == 0 ? selectionOf(control).start : 0;
  const ControlLines lines(control);
  const std::optional<int> line = lineByNumber(p, lines.index().count(), lines.index().lineOf(caret));
  if (!line) return {};
  return handedText(lines.line(*line));
}

HandedText wholeText(HWND control) {
  const LockedDocumentText text(control);
  return handedText(text.text());
}

// An empty selection reads as the empty string.
HandedText selectedText(HWND control) {
  const Selection selection = selectionOf(control);
  if (selection.end <= selection.start) return std::string();
  const LockedDocumentText text(control);
  const std::wstring_view all = text.text();
  const size_t start = std::min<size_t>(selection.start, all.size());
  return handedText(all.substr(start, selection.end - start));
}

int lineCount(HWND control) { return ControlLines(control).index().count(); }

// The line holding the caret, or the start of the selection.
int currentLine(HWND control) {
  const int caret = selectionOf(control).start;
  return ControlLines(control).index().lineOf(caret);
}

// The units a change replaces, as EM_SETSEL would select them: the current
// selection, or start..end clamped to the text (end -1: to its end) in order.
Selection replacedRange(HWND control, int start, int end, Selection current) {
  if (start == CURRENT_SELECTION) return current;
  const int length = textLength(control);
  const int from = std::clamp(start, 0, length);
  const int to = end < 0 ? length : std::min(end, length);
  return {std::min(from, to), std::max(from, to)};
}

bool hasStyle(HWND control, LONG style) { return (GetWindowLongW(control, GWL_STYLE) & style) != 0; }

// The selection moves without changing the text: scrolled into view, and on
// the document the status line follows. Called on the UI thread.
void moveSelection(HWND control, int start, int end) {
  showRange(control, start, end);
  if (control == editControl) editingEvents.stateChanged();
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

constexpr NamedProperty<EditProperty> EDIT_PROPERTIES[] = {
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

EditProperty editProperty(const char* name) {
  return propertyNamed(name, EDIT_PROPERTIES, EditProperty::NONE);
}

// selStart, selEnd or currentLine = p, on the UI thread.
void writePosition(HWND control, EditProperty property, int p) {
  const Selection selection = selectionOf(control);
  if (property == EditProperty::SELECTION_START) {
    moveSelection(control, selectionOffset(p, textLength(control)), selection.end);
  } else if (property == EditProperty::SELECTION_END) {
    moveSelection(control, selection.start, selectionOffset(p, textLength(control)));
  } else {
    // A line that does not exist moves nothing.
    const int start = [&] {
      const ControlLines lines(control);
      const std::optional<int> line = lineByNumber(p, lines.index().count(), 0);
      return line ? lines.index().start(*line) : -1;
    }();
    if (start >= 0) moveSelection(control, start, start);
  }
}

HWND checkEdit(lua_State* L) { return *checkObject<HWND>(L, 1, EDIT_HANDLE); }

// A position or line number written to a property: any integer but 0.
int checkPosition(lua_State* L) {
  const int p = static_cast<int>(luaL_checkinteger(L, 3));
  if (p == 0) luaL_argerror(L, 3, ZERO_NOT_CORRECT);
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
    pushScriptBytes(L, runOnUiThread([control, p] { return lineByScriptNumber(control, p); }));
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const char* key = lua_tostring(L, 2);
  switch (editProperty(key)) {
    case EditProperty::TEXT:
      pushScriptBytes(L, runOnUiThread([control] { return wholeText(control); }));
      break;
    case EditProperty::SELECTED_TEXT:
      pushScriptBytes(L, runOnUiThread([control] { return selectedText(control); }));
      break;
    case EditProperty::SELECTION_START:
      lua_pushinteger(L, runOnUiThread([control] { return selectionOf(control).start; }) + 1);
      break;
    case EditProperty::SELECTION_END:
      lua_pushinteger(L, runOnUiThread([control] { return selectionOf(control).end; }) + 1);
      break;
    case EditProperty::CURRENT_LINE:
      lua_pushinteger(L, runOnUiThread([control] { return currentLine(control); }) + 1);
      break;
    case EditProperty::LINE_COUNT: lua_pushinteger(L, runOnUiThread([control] { return lineCount(control); })); break;
    case EditProperty::READ_ONLY:
      lua_pushboolean(L, runOnUiThread([control] { return hasStyle(control, ES_READONLY); }));
      break;
    case EditProperty::CLOSED:
      lua_pushboolean(L, !runOnUiThread([control] { return IsWindow(control); }));
      break;
    case EditProperty::MODIFIED:
      lua_pushboolean(L, runOnUiThread([control] { return isModified(control); }));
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
  const EditProperty property = editProperty(luaL_checkstring(L, 2));
  switch (property) {
    case EditProperty::TEXT:
    case EditProperty::SELECTED_TEXT: {
      const std::wstring text = checkWideWithin(L, 3, EDIT_TEXT_LIMIT);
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
      runOnUiThread([control, property, p] { writePosition(control, property, p); });
      break;
    }
    case EditProperty::READ_ONLY: {
      const int on = checkBoolean(L, 3);
      runOnUiThread([control, on] { SendMessageW(control, EM_SETREADONLY, on, 0); });
      break;
    }
    case EditProperty::MODIFIED: {
      const bool on = checkBoolean(L, 3) != 0;
      runOnUiThread([control, on] { setModified(control, on); });
      break;
    }
    case EditProperty::ON_CLOSE: setControlHandler(L, control, ON_CLOSE, 3); break;
    default: luaL_argerror(L, 2, UNDEFINED_PROPERTY);
  }
  return 0;
}

int editLength(lua_State* L) {
  HWND control = checkEdit(L);
  lua_pushinteger(L, runOnUiThread([control] { return lineCount(control); }));
  return 1;
}

// What the replacement really puts in, or why it may not happen: the window
// is gone, the control would grow beyond its limit, or the text would replace
// characters scripts cannot see.
std::expected<std::wstring, std::string> replacementFor(HWND control, Selection range, std::wstring_view text) {
  if (!IsWindow(control)) return std::unexpected(std::string(WINDOW_CLOSED));
  std::expected<std::wstring, std::string> merged = [&] {
    const LockedDocumentText units(control);
    return mergeOverUnseen(units.text().substr(range.start, range.end - range.start), text);
  }();
  if (!merged) return merged;
  const LengthAfterReplacing after = lengthAfterReplacing(control, range, merged->size());
  if (!after.fits()) return std::unexpected(tooLargeText(after.length, after.limit));
  if (!controlCanTakeText(control, range, *merged)) return std::unexpected(std::string(NOT_ENOUGH_MEMORY));
  return merged;
}

// Who places the caret after a change. A script the user is waiting for (an
// event, a menu command) places it as its operation says; a background run
// edits while the user types, so the user's selection stays on its
// characters and the view where it is.
enum class CaretAfterEdit { SCRIPT_PLACES, USER_KEEPS };

CaretAfterEdit caretRuleOfThisThread() {
  return scriptLock().onUiThread() ? CaretAfterEdit::SCRIPT_PLACES : CaretAfterEdit::USER_KEEPS;
}

// On the UI thread.
EditRefusal replaceOnUiThread(HWND control, const wchar_t* written, int start, int end, bool keepSelection,
                              CaretAfterEdit caret) {
  const Selection kept = selectionOf(control);
  const Selection range = replacedRange(control, start, end, kept);
  const std::expected<std::wstring, std::string> replacement = replacementFor(control, range, written);
  if (!replacement) return replacement.error();
  const std::wstring& text = *replacement;
  const Selection user =
      caret == CaretAfterEdit::USER_KEEPS
          ? selectionAfter(narrowedChange(LockedDocumentText(control).text(), range.start, range.end, text), kept)
          : kept;
  const bool document = control == editControl;
  if (document) {
    // The second cursor measures the change from the end of what is replaced.
    markEditAt(range.end);
    replaceAsUndoStep(range.start, range.end, text);
  } else {
    replaceRange(control, range.start, range.end, text);
  }
  if (caret == CaretAfterEdit::USER_KEEPS) {
    selectRange(control, user.start, user.end);
  } else {
    if (keepSelection) selectRange(control, kept.start, kept.end);
    SendMessageW(control, EM_SCROLLCARET, 0, 0);
  }
  if (document) editingEvents.stateChanged();
  return std::nullopt;
}

int raiseRefusal(lua_State* L, const EditRefusal& refused) {
  if (refused) return luaL_error(L, "%s", refused->c_str());
  lua_settop(L, 1);
  return 1;
}

// insert(text, [start], [end]) and replace, one operation. A text that is
// neither a string nor a number does nothing.
int editInsert(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueTextWithin(L, 2, EDIT_TEXT_LIMIT);
  if (!text) return 0;
  const int start = static_cast<int>(luaL_optinteger(L, 3, 0));
  const int end = static_cast<int>(luaL_optinteger(L, 4, 0));
  const CaretAfterEdit caret = caretRuleOfThisThread();
  // Positions are mapped on the UI thread, so that the user's typing cannot
  // move the text between mapping and replacing.
  return raiseRefusal(L, runOnUiThread([control, &text, start, end, caret] {
    if (start == 0) return replaceOnUiThread(control, text->c_str(), CURRENT_SELECTION, 0, false, caret);
    const int units = textLength(control);
    const int from = insertOffset(start, units);
    const int to = end == 0 ? from : insertOffset(end, units);
    return replaceOnUiThread(control, text->c_str(), from, to, from != to, caret);
  }));
}

int editAppend(lua_State* L) {
  HWND control = checkEdit(L);
  const std::optional<std::wstring> text = valueTextWithin(L, 2, EDIT_TEXT_LIMIT);
  if (!text) return 0;
  const CaretAfterEdit caret = caretRuleOfThisThread();
  return raiseRefusal(L, runOnUiThread([control, &text, caret] {
    const int end = textLength(control);
    return replaceOnUiThread(control, text->c_str(), end, end, false, caret);
  }));
}

}  // namespace

EditRefusal replaceInEdit(HWND control, const wchar_t* text, int start, int end, bool keepSelection) {
  const CaretAfterEdit caret = caretRuleOfThisThread();
  return runOnUiThread([=] { return replaceOnUiThread(control, text, start, end, keepSelection, caret); });
}

HWND checkScriptControl(lua_State* L, int index) {
  void* block = lua_touserdata(L, index);
  if (block && lua_type(L, index) == LUA_TUSERDATA && lua_objlen(L, index) == sizeof(HWND) &&
      lua_getmetatable(L, index)) {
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

namespace {

const luaL_Reg EDIT_METHODS[] = {
    {"focus", luaFocusControlWindow},
    {"close", luaCloseControlWindow},
    {"insert", editInsert},
    {"append", editAppend},
    {"__index", editIndex},
    {"__newindex", editNewIndex},
    {"__len", editLength},
    {nullptr, nullptr},
};

}  // namespace

void registerEditHandle(lua_State* L) {
  registerClass(L, EDIT_HANDLE, EDIT_METHODS);
  // One function under both names.
  lua_getfield(L, -1, "insert");
  lua_setfield(L, -2, "replace");
  lua_pop(L, 1);
}
