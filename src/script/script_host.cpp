#include "script/script_host.h"

#include "lauxlib.h"
#include "lualib.h"
#include "script/background_run.h"
#include "script/global_functions.h"
#include "script/object_helpers.h"
#include "script/script_error_report.h"
#include "script/script_activity.h"
#include "script/script_lock.h"
#include "script/script_watcher.h"
#include "script/window_object.h"
#include "script_objects/choice_handle.h"
#include "script_objects/directory_functions.h"
#include "script_objects/edit_handle.h"
#include "script_objects/menu_objects.h"
#include "script_objects/regex_functions.h"
#include "app/program_folder.h"

ScriptHost scriptHost;

namespace {

int luaType(lua_State* L) {
  pushTypeName(L, 1);
  return 1;
}

void setGlobalFunction(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushcclosure(L, function, 0);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
}

// Every global and object kind, in registration order. The window object
// comes after the edit and menu kinds: its edit and menubar fields take
// their metatables at creation.
void registerScriptNames(lua_State* L) {
  luaL_openlibs(L);
  lua_settop(L, 0);
  registerDialogFunctions(L);
  setGlobalFunction(L, "executeInBackground", luaExecuteInBackground);
  registerSystemFunctions(L);
  setGlobalFunction(L, "type", luaType);
  // string.preg_find, string.preg_replace: the script regular expressions.
  registerRegexFunctions(L);
  registerEditHandle(L);
  registerMenuHandles(L);
  registerChoiceHandle(L);
  registerWindowObject(L);
  // DIR*, io.opendir, io.files, isfile, isdir: directory iteration.
  registerDirectoryFunctions(L);
}

}  // namespace

std::string startupScriptPath() {
  return pathBesideProgram("startup.lua");
}

bool runStartupScript(const char* path) {
  ScriptLockHold hold;
  if (!scriptHost.state) return false;
  bool succeeded = false;
  runProtected(scriptHost.state, [path, &succeeded](lua_State* L) {
    succeeded = runScriptFile(L, path, reportScriptError);
  });
  return succeeded;
}

void startScriptHost() {
  scriptLock().setUiThread(GetCurrentThreadId());
  for (HandlerRef& slot : scriptHost.events) slot.anchorKey = &slot;

  ScriptLockHold hold;
  scriptHost.state = luaL_newstate();
  if (!scriptHost.state) {
    reportScriptError("not enough memory to start the script engine");
    return;
  }
  installScriptHook(scriptHost.state);
  startScriptWatcher();
  runProtected(scriptHost.state, [](lua_State* L) { registerScriptNames(L); });
  runStartupScript(startupScriptPath().c_str());
}
