/*
 * Binds native functions to Lua global names in two groups that can be registered separately. Both
 * groups go through one helper, and binding a name again replaces its earlier value.
 */
#include "script/global_functions.h"

#include "script/dialog_functions.h"
#include "script/system_functions.h"

namespace {

void setGlobalFunction(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushcclosure(L, function, 0);
  // Pops the closure just pushed, so the stack ends as it began however many functions are
  // registered.
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

}  // namespace

void registerDialogFunctions(lua_State* L) {
  setGlobalFunction(L, "alert", luaAlert);
  setGlobalFunction(L, "confirm", luaConfirm);
  setGlobalFunction(L, "prompt", luaPrompt);
  setGlobalFunction(L, "output", luaOutput);
  setGlobalFunction(L, "choice", luaChoice);
  setGlobalFunction(L, "saveDialog", luaSaveDialog);
  setGlobalFunction(L, "openDialog", luaOpenDialog);
  setGlobalFunction(L, "sleep", luaSleep);
}

void registerSystemFunctions(lua_State* L) {
  setGlobalFunction(L, "beep", luaBeep);
  setGlobalFunction(L, "playSound", luaPlaySound);
  setGlobalFunction(L, "setClipboardText", luaSetClipboardText);
  setGlobalFunction(L, "getClipboardText", luaGetClipboardText);
}
