#include "script_objects/control_handlers.h"

#include "lauxlib.h"
#include "script/handler_calls.h"

namespace {

HandlerRef* recordOf(HWND control, const wchar_t* name) {
  return static_cast<HandlerRef*>(GetPropW(control, name));
}

void release(lua_State* L, HWND control, const wchar_t* name) {
  HandlerRef* record = recordOf(control, name);
  if (!record) return;
  RemovePropW(control, name);
  lua_pushnil(L);
  assignHandler(L, *record, -1);
  lua_pop(L, 1);
  delete record;
}

}  // namespace

void setControlHandler(lua_State* L, HWND control, const wchar_t* name, int index) {
  const int type = lua_type(L, index);
  if (type != LUA_TNIL && type != LUA_TFUNCTION) luaL_typerror(L, index, "function");
  if (type == LUA_TNIL) {
    release(L, control, name);
    return;
  }
  HandlerRef* record = recordOf(control, name);
  if (!record) {
    record = new HandlerRef;
    record->anchorKey = record;
    if (!SetPropW(control, name, record)) {
      delete record;
      return;
    }
  }
  // A record that exists is reused: its anchor is simply overwritten.
  assignHandler(L, *record, index);
}

void pushControlHandler(lua_State* L, HWND control, const wchar_t* name) {
  const HandlerRef* record = recordOf(control, name);
  if (record && record->isSet())
    pushHandler(L, *record);
  else
    lua_pushnil(L);
}

bool hasControlHandlers(HWND control) {
  return recordOf(control, ON_CLOSE) || recordOf(control, ON_ACTION);
}

void releaseControlHandlers(lua_State* L, HWND control) {
  release(L, control, ON_CLOSE);
  release(L, control, ON_ACTION);
}
