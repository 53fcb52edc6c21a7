#include "script_objects/window_object.h"

#include <cstring>
#include <optional>
#include <string>

#include "document/document_state.h"
#include "document/encoding_table.h"
#include "document/format_setters.h"
#include "editing/edit_control.h"
#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script/run_on_ui_thread.h"
#include "script_objects/menu_objects.h"
#include "script_objects/object_helpers.h"
#include "resources/messages.h"

namespace {

// The block of the edit object made at start-up, which holds the control's
// handle. The object is anchored under this variable's address so that the
// block stays alive for followEditControl even after scripts drop it. Like
// the rest of the Lua state, the block is read and written under scriptLock.
HWND* editObjectBlock = nullptr;

enum class Property {
  FILENAME,
  ENCODING,
  LINE_ENDING,
  TAB_SPACES,
  INDENT_STRING,
  CONTEXT_STRING,
  EVENT,
  OTHER
};

// event has meaning only when property is EVENT. Other keys carry EVENT_COUNT, which must not be
// used as an index into scriptHost.events.
struct PropertyKey {
  Property property;
  ScriptEvent event;
};

constexpr PropertyKey documentProperty(Property property) { return {property, EVENT_COUNT}; }
constexpr PropertyKey eventProperty(ScriptEvent slot) { return {Property::EVENT, slot}; }

// A new event needs just a row here, because both metamethods reach it through its slot. A new
// Property value also needs a case in each switch.
constexpr NamedProperty<PropertyKey> WINDOW_PROPERTIES[] = {
    {"filename", documentProperty(Property::FILENAME)},
    {"encoding", documentProperty(Property::ENCODING)},
    {"lineEnding", documentProperty(Property::LINE_ENDING)},
    {"tabSpaces", documentProperty(Property::TAB_SPACES)},
    {"indentString", documentProperty(Property::INDENT_STRING)},
    {"contextString", documentProperty(Property::CONTEXT_STRING)},
    {"onAfterNew", eventProperty(EVENT_AFTER_NEW)},
    {"onAfterOpen", eventProperty(EVENT_AFTER_OPEN)},
    {"onAfterSave", eventProperty(EVENT_AFTER_SAVE)},
    {"onBeforeClose", eventProperty(EVENT_BEFORE_CLOSE)},
    {"onBeforeOpen", eventProperty(EVENT_BEFORE_OPEN)},
    {"onBeforeSave", eventProperty(EVENT_BEFORE_SAVE)},
    {"onUpDown", eventProperty(EVENT_UP_DOWN)},
    {"onEnter", eventProperty(EVENT_ENTER)},
};

// An unlisted name gives OTHER, which both metamethods treat as an ordinary key.
PropertyKey propertyOf(const char* key) {
  return propertyNamed(key, WINDOW_PROPERTIES, documentProperty(Property::OTHER));
}

// The document's properties belong to the UI thread: read there, whichever
// thread runs the script.
void pushDocumentPath(lua_State* L) {
  // The path is copied out on the UI thread; the Lua state is touched afterwards, on the calling
  // thread.
  const std::optional<std::wstring> path = runOnUiThread([] { return documentState.currentPath; });
  pushScriptText(L, path ? path->c_str() : nullptr);
}

void pushDocumentNumber(lua_State* L, const int DocumentState::*field) {
  lua_pushinteger(L, runOnUiThread([field] { return documentState.*field; }));
}

// A value the next save can write: a row of the Encoding menu, or a code
// page the system converts both ways.
bool isUsableEncoding(lua_Integer value) {
  // Menu rows are tried first, so a row's value passes even if the system has no code page of that
  // number.
  if (encodingRowOf(static_cast<int>(value)) >= 0) return true;
  if (value <= 0 || value > 65535) return false;
  const UINT codePage = static_cast<UINT>(value);
  char bytes[8];
  wchar_t units[8];
  // A valid number is not enough, so a short text is converted each way as a trial. The
  // default-character arguments stay null because UTF-7 and UTF-8 fail the call otherwise.
  return IsValidCodePage(codePage) &&
         WideCharToMultiByte(codePage, 0, L"a\r\n", 3, bytes, sizeof bytes, nullptr, nullptr) > 0 &&
         MultiByteToWideChar(codePage, 0, "a\r\n", 3, units, 8) > 0;
}

void pushEditObject(lua_State* L) {
  HWND control = editControl;
  // newObject copies the handle into the userdata. Lua does not move a userdata block, so the raw
  // pointer holds as long as the object is anchored.
  editObjectBlock = static_cast<HWND*>(newObject(L, &control, sizeof control, "edithandle"));
  // The object must still be on top after this, as registerWindowObject stores it in the edit
  // field.
  anchorHandler(L, &editObjectBlock, -1);
}

void setEventHandler(lua_State* L, ScriptEvent event) {
  const int type = lua_type(L, 3);
  // Nil and functions go on to assignHandler; a table is refused even if its metatable has __call.
  if (type != LUA_TNIL && type != LUA_TFUNCTION) luaL_typerror(L, 3, "function");
  assignHandler(L, scriptHost.events[event], 3);
}

const luaL_Reg WINDOW_METAMETHODS[] = {
    {"__index", windowIndex}, {"__newindex", windowNewIndex}, {nullptr, nullptr}};

}  // namespace

void registerWindowObject(lua_State* L) {
  lua_newtable(L);
  // The nil gives lua_setfield a value to pop when there is no menubar object.
  if (!menubarObject(L)) lua_pushnil(L);
  lua_setfield(L, -2, "menubar");
  pushEditObject(L);
  lua_setfield(L, -2, "edit");
  lua_pushlightuserdata(L, editorWindow());
  lua_setfield(L, -2, "hwnd");

  // The metatable is attached last, so that storing the three fields above does not call
  // windowNewIndex.
  lua_newtable(L);
  luaL_register(L, nullptr, WINDOW_METAMETHODS);
  lua_setmetatable(L, -2);
  lua_setfield(L, LUA_GLOBALSINDEX, "window");
}

int windowIndex(lua_State* L) {
  const char* key = luaL_checkstring(L, 2);
  const PropertyKey found = propertyOf(key);
  switch (found.property) {
    case Property::FILENAME: pushDocumentPath(L); return 1;
    case Property::ENCODING: pushDocumentNumber(L, &DocumentState::currentEncoding); return 1;
    case Property::LINE_ENDING: pushDocumentNumber(L, &DocumentState::currentLineEnding); return 1;
    case Property::TAB_SPACES: pushDocumentNumber(L, &DocumentState::tabSpaces); return 1;
    case Property::INDENT_STRING:
      pushScriptText(L, runOnUiThread([] { return std::wstring(documentState.indentString()); }));
      return 1;
    case Property::CONTEXT_STRING: pushScriptText(L, scriptHost.contextText); return 1;
    case Property::EVENT: {
      const HandlerRef& slot = scriptHost.events[found.event];
      if (slot.isSet())
        pushHandler(L, slot);
      else
        lua_pushnil(L);
      return 1;
    }
    case Property::OTHER: break;
  }
  return luaL_getmetafield(L, 1, key) ? 1 : 0;
}

int windowNewIndex(lua_State* L) {
  const char* key = luaL_checkstring(L, 2);
  const PropertyKey found = propertyOf(key);
  switch (found.property) {
    case Property::ENCODING: {
      const lua_Integer value = luaL_checkinteger(L, 3);
      // Checked before the call to the UI thread, so that a Lua error unwinds on the script's own
      // thread.
      luaL_argcheck(L, isUsableEncoding(value), 3, "unsupported encoding");
      runOnUiThread([value] { setEncoding(static_cast<int>(value)); });
      return 0;
    }
    case Property::LINE_ENDING: {
      const lua_Integer value = luaL_checkinteger(L, 3);
      // Relies on the line ending constants forming one range, from LINE_ENDING_CRLF as the lowest
      // to LINE_ENDING_CR as the highest.
      luaL_argcheck(L, value >= LINE_ENDING_CRLF && value <= LINE_ENDING_CR, 3, "unsupported line ending");
      runOnUiThread([value] { setLineEnding(static_cast<int>(value)); });
      return 0;
    }
    case Property::TAB_SPACES: {
      const int wanted = static_cast<int>(luaL_checkinteger(L, 3));
      runOnUiThread([wanted] { setIndentation(wanted); });
      return 0;
    }
    // The file name changes only by opening or saving; a plain field would hide it.
    case Property::FILENAME:
    case Property::INDENT_STRING:
    case Property::CONTEXT_STRING: return luaL_argerror(L, 2, UNMUTABLE_PROPERTY);
    case Property::EVENT: setEventHandler(L, found.event); return 0;
    case Property::OTHER: break;
  }
  lua_settop(L, 3);
  // A normal store would find the key absent and call this function again without end. Once a
  // value other than nil is stored, later reads and writes of that key bypass both metamethods.
  lua_rawset(L, 1);
  return 0;
}

// Writes the new handle into the existing userdata, so references scripts already hold to the edit
// object follow along. Before registerWindowObject has run the pointer is null and nothing is
// written; pushEditObject takes editControl's value itself.
void followEditControl(HWND control) {
  ScriptLockHold hold;
  if (editObjectBlock) *editObjectBlock = control;
}
