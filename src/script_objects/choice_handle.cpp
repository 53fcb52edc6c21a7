/*
 * Gives Lua scripts a live view of a list box: items and selection are read from the control at
 * each access, with no copy kept. An access to them checks the handle and converts the Lua
 * arguments on the calling thread, sends the list messages inside a runOnUiThread lambda that
 * leaves the Lua state alone, and pushes any result afterwards. Scripts see the selection counted
 * from 1, with 0 for none.
 */
#include "script_objects/choice_handle.h"

#include <windows.h>

#include <cmath>
#include <optional>
#include <string>

#include "lauxlib.h"
#include "script/script_text.h"
#include "script/run_on_ui_thread.h"
#include "script_objects/control_handlers.h"
#include "script_objects/edit_handle.h"
#include "script_objects/object_helpers.h"
#include "script_objects/script_positions.h"
#include "resources/messages.h"

namespace {

constexpr char CHOICE_HANDLE[] = "choicehandle";

HWND checkChoice(lua_State* L) { return *checkObject<HWND>(L, 1, CHOICE_HANDLE); }

int itemCount(HWND list) {
  const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
  return count == LB_ERR ? 0 : static_cast<int>(count);
}

int selectedIndex(HWND list) {
  const LRESULT index = SendMessageW(list, LB_GETCURSEL, 0, 0);
  return index == LB_ERR ? -1 : static_cast<int>(index);
}

// The item's text; empty for an empty item or none.
std::wstring itemText(HWND list, int index) {
  // A negative index skips the messages, so callers can pass on a failed lookup or an empty
  // selection as -1.
  const LRESULT length = index < 0 ? LB_ERR : SendMessageW(list, LB_GETTEXTLEN, index, 0);
  if (length == LB_ERR || length <= 0) return {};
  // LB_GETTEXT also writes a terminating null, hence the extra unit; the resize then cuts the text
  // to what was copied.
  std::wstring text(length + 1, L'\0');
  const LRESULT copied = SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(copied == LB_ERR ? 0 : copied);
  return text;
}

// The list belongs to the UI thread: every reading and change runs there
// (runOnUiThread), whichever thread runs the script. Items reach scripts as
// script text, an empty one as nil.

// Any value as a number truncated toward zero; what is not a number reads 0.
int truncatedNumber(lua_State* L, int index) {
  // The range is checked before the cast, since converting a double that int cannot hold is
  // undefined. 3.9 gives 3, -3.9 gives -3, 1e10 gives 2147483647, and infinity or NaN gives 0.
  const double value = lua_tonumber(L, index);
  if (!std::isfinite(value)) return 0;
  if (value >= 2147483647.0) return 2147483647;
  if (value <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(value);
}

enum class ChoiceProperty { SELECTED_INDEX, SELECTED_ITEM, CLOSED, ON_CLOSE, ON_ACTION, WINDOW, NONE };

constexpr NamedProperty<ChoiceProperty> CHOICE_PROPERTIES[] = {
    {"selectedIndex", ChoiceProperty::SELECTED_INDEX},
    {"selectedItem", ChoiceProperty::SELECTED_ITEM},
    {"closed", ChoiceProperty::CLOSED},
    {"onClose", ChoiceProperty::ON_CLOSE},
    {"onAction", ChoiceProperty::ON_ACTION},
    {"hwnd", ChoiceProperty::WINDOW},
};

ChoiceProperty choiceProperty(const char* name) {
  return propertyNamed(name, CHOICE_PROPERTIES, ChoiceProperty::NONE);
}

int choiceIndex(lua_State* L) {
  HWND list = checkChoice(L);
  // The type itself is tested, so the string "2" is taken as a property name, not as item 2.
  if (lua_type(L, 2) == LUA_TNUMBER) {
    const int p = static_cast<int>(lua_tointeger(L, 2));
    pushScriptText(L, runOnUiThread([list, p] {
      return itemText(list, itemByNumber(p, itemCount(list)).value_or(-1));
    }));
    return 1;
  }
  if (lua_type(L, 2) != LUA_TSTRING) {
    lua_pushnil(L);
    return 1;
  }
  const char* key = lua_tostring(L, 2);
  switch (choiceProperty(key)) {
    case ChoiceProperty::SELECTED_INDEX:
      // The third item, 2 in the list, reads as 3; no selection, -1, reads as 0.
      lua_pushinteger(L, runOnUiThread([list] { return selectedIndex(list); }) + 1);
      break;
    case ChoiceProperty::SELECTED_ITEM:
      pushScriptText(L, runOnUiThread([list] { return itemText(list, selectedIndex(list)); }));
      break;
    case ChoiceProperty::CLOSED: lua_pushboolean(L, !runOnUiThread([list] { return IsWindow(list); })); break;
    case ChoiceProperty::ON_CLOSE: pushControlHandler(L, list, ON_CLOSE); break;
    case ChoiceProperty::ON_ACTION: pushControlHandler(L, list, ON_ACTION); break;
    case ChoiceProperty::WINDOW: lua_pushlightuserdata(L, list); break;
    case ChoiceProperty::NONE:
      // Lua does not search the metatable itself when __index is a function, so methods such as
      // add are found here. A failed lookup pushes nothing, hence the nil.
      if (!luaL_getmetafield(L, 1, key)) lua_pushnil(L);
      break;
  }
  return 1;
}

int choiceNewIndex(lua_State* L) {
  HWND list = checkChoice(L);
  switch (choiceProperty(luaL_checkstring(L, 2))) {
    case ChoiceProperty::SELECTED_INDEX: {
      // Nil and 0.5 also become 0, which turns into -1 below, and LB_SETCURSEL with -1 clears the
      // selection.
      const int p = truncatedNumber(L, 3);
      runOnUiThread([list, p] {
        // A number that names no item leaves the selection alone.
        const std::optional<int> index = p == 0 ? std::optional<int>(-1) : selectionIndex(p, itemCount(list));
        if (index) SendMessageW(list, LB_SETCURSEL, *index, 0);
      });
      break;
    }
    case ChoiceProperty::SELECTED_ITEM: {
      const std::wstring text = checkWide(L, 3);
      // The text can be captured by reference because runOnUiThread returns only after the lambda
      // has run. LB_SELECTSTRING takes the first item that begins with the text, ignoring case,
      // and keeps the selection when none does.
      runOnUiThread([list, &text] {
        SendMessageW(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
      });
      break;
    }
    case ChoiceProperty::ON_CLOSE: setControlHandler(L, list, ON_CLOSE, 3); break;
    case ChoiceProperty::ON_ACTION: setControlHandler(L, list, ON_ACTION, 3); break;
    // The read-only properties, closed and hwnd, end here along with unknown names.
    default: luaL_argerror(L, 2, UNDEFINED_PROPERTY);
  }
  return 0;
}

int choiceAdd(lua_State* L) {
  HWND list = checkChoice(L);
  const std::wstring text = checkWide(L, 2);
  const int p = static_cast<int>(luaL_optinteger(L, 3, 0));
  // Counting and inserting share one UI call, so the position is worked out from the count at that
  // moment.
  runOnUiThread([list, &text, p] {
    SendMessageW(list, LB_INSERTSTRING, insertionIndex(p, itemCount(list)),
                 reinterpret_cast<LPARAM>(text.c_str()));
  });
  // Leaves just the handle on the stack as the result, so calls can be chained.
  lua_settop(L, 1);
  return 1;
}

int choiceRemove(lua_State* L) {
  HWND list = checkChoice(L);
  const int p = static_cast<int>(luaL_optinteger(L, 2, 0));
  runOnUiThread([list, p] {
    // A number that names no item deletes nothing, and the handle is still returned.
    if (const std::optional<int> item = itemByNumber(p, itemCount(list)))
      SendMessageW(list, LB_DELETESTRING, *item, 0);
  });
  lua_settop(L, 1);
  return 1;
}

int choiceLength(lua_State* L) {
  HWND list = checkChoice(L);
  lua_pushinteger(L, runOnUiThread([list] { return itemCount(list); }));
  return 1;
}

const luaL_Reg SHARED_METHODS[] = {{"focus", luaFocusControlWindow}, {"close", luaCloseControlWindow}};

// focus and close: the very functions of edit handles. Metatable on top.
void shareEditHandleMethods(lua_State* L) {
  luaL_getmetatable(L, "edithandle");
  for (const luaL_Reg& method : SHARED_METHODS) {
    // This nil stands in for the method when there is no edithandle metatable, so that case and a
    // missing field both reach the fallback below.
    lua_pushnil(L);
    if (lua_istable(L, -2)) {
      lua_pop(L, 1);
      lua_getfield(L, -1, method.name);
    }
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      lua_pushcfunction(L, method.func);
    }
    // At -3 lies the choice metatable, under the edithandle entry and the method, which this pops.
    lua_setfield(L, -3, method.name);
  }
  lua_pop(L, 1);
}

const luaL_Reg CHOICE_METHODS[] = {
    {"add", choiceAdd},
    {"remove", choiceRemove},
    {"__len", choiceLength},
    {"__index", choiceIndex},
    {"__newindex", choiceNewIndex},
    {nullptr, nullptr},
};

}  // namespace

void registerChoiceHandle(lua_State* L) {
  // Leaves the new metatable on the stack for the next call to fill; the pop then restores the
  // stack.
  registerClass(L, CHOICE_HANDLE, CHOICE_METHODS);
  shareEditHandleMethods(L);
  lua_pop(L, 1);
}
