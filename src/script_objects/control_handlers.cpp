/*
 * Ties script functions to a window's control and calls them when that window asks to close or an
 * item is confirmed. The first function set creates a record, later ones reuse it, and release
 * frees it together with its window property. Both raise functions start from a default answer,
 * which the handler's boolean result can replace.
 */
#include "script_objects/control_handlers.h"

#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/raise_handler.h"
#include "script/script_text.h"
#include "script_objects/object_helpers.h"

namespace {

HandlerRef* recordOf(HWND control, const wchar_t* name) {
  return static_cast<HandlerRef*>(GetPropW(control, name));
}

void release(lua_State* L, HWND control, const wchar_t* name) {
  HandlerRef* record = recordOf(control, name);
  if (!record) return;
  // The property goes first, so no lookup can find a record that is being taken apart. The nil is
  // assigned before the delete because the anchor key is the record's own address, which a later
  // allocation may get again.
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
    // SetPropW fails when the window no longer exists. Nothing is anchored yet at this point, so
    // deleting the record undoes everything.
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

bool raiseWindowClose(HWND control, ScriptWindowKind kind) {
  const HandlerRef* handler = recordOf(control, ON_CLOSE);
  if (!handler || !handler->isSet()) return true;
  bool close = true;
  // The record is looked up again through the control, not captured, so a handler released in the
  // meantime gives null and not a dangling pointer.
  raiseHandler([control] { return recordOf(control, ON_CLOSE); }, 1,
               [control, kind](lua_State* L) {
                 newObject(L, &control, sizeof control,
                           kind == ScriptWindowKind::OUTPUT ? "edithandle" : "choicehandle");
                 return 1;
               },
               [&close](lua_State* L, int) {
                 // Only an explicit false keeps the window open; nil or any other type leaves the
                 // default, true.
                 if (lua_isboolean(L, -1)) close = lua_toboolean(L, -1);
               });
  return close;
}

bool raiseChoiceAction(HWND listBox, int index, const wchar_t* text) {
  const HandlerRef* handler = recordOf(listBox, ON_ACTION);
  if (!handler || !handler->isSet()) return true;
  bool toEditor = false;
  // All results are kept and the last one decides: a handler that returns 1, true gives the focus
  // back, one that returns true, 1 does not.
  const RaiseResult result = raiseHandler([listBox] { return recordOf(listBox, ON_ACTION); }, LUA_MULTRET,
                                          [text, index](lua_State* L) {
                                            pushScriptText(L, text);
                                            lua_pushinteger(L, index + 1);
                                            return 2;
                                          },
                                          [&toEditor](lua_State* L, int results) {
                                            toEditor =
                                                results > 0 && lua_isboolean(L, -1) && lua_toboolean(L, -1);
                                          });
  return result == RaiseResult::NOT_RUN ? true : toEditor;
}
