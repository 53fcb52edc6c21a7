/*
 * Gathers the functions that scripts call without an object into one table and registers it under
 * "_G", the name of Lua's global table. All but type are implemented elsewhere; type takes its
 * answer from pushTypeName.
 */
#include "script_objects/global_functions.h"

#include "lauxlib.h"
#include "script/background_run.h"
#include "script_objects/dialog_functions.h"
#include "script_objects/object_helpers.h"
#include "script_objects/system_functions.h"

namespace {

int luaType(lua_State* L) {
  pushTypeName(L, 1);
  return 1;
}

// The null pair ends the list, as luaL_Reg arrays require, so new entries go above it.
const luaL_Reg GLOBAL_FUNCTIONS[] = {
    {"alert", luaAlert},
    {"confirm", luaConfirm},
    {"prompt", luaPrompt},
    {"output", luaOutput},
    {"choice", luaChoice},
    {"saveDialog", luaSaveDialog},
    {"openDialog", luaOpenDialog},
    {"sleep", luaSleep},
    {"executeInBackground", luaExecuteInBackground},
    {"beep", luaBeep},
    {"playSound", luaPlaySound},
    {"setClipboardText", luaSetClipboardText},
    {"getClipboardText", luaGetClipboardText},
    {"type", luaType},
    {nullptr, nullptr},
};

}  // namespace

void registerGlobalFunctions(lua_State* L) { registerLibraryFunctions(L, "_G", GLOBAL_FUNCTIONS); }
