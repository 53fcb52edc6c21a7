#include "script/script_host.h"

#include "document/program_folder.h"
#include "lauxlib.h"
#include "lualib.h"
#include "resources/messages.h"
#include "script/background_run.h"
#include "script/global_functions.h"
#include "script/object_helpers.h"
#include "script/script_activity.h"
#include "script/script_error_report.h"
#include "script/script_lock.h"
#include "script/script_watcher.h"
#include "script/window_object.h"
#include "script_objects/choice_handle.h"
#include "script_objects/directory_functions.h"
#include "script_objects/edit_handle.h"
#include "script_objects/menu_objects.h"
#include "script_objects/regex_functions.h"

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

// require and module when the package library could not open: they say why.
int packageUnavailable(lua_State* L) { return luaL_error(L, "%s", lua_tostring(L, lua_upvalueindex(1))); }

void standInForPackage(lua_State* L, const std::string& reason) {
  for (const char* name : {"require", "module"}) {
    lua_pushstring(L, (NO_PACKAGE_LIBRARY + reason).c_str());
    lua_pushcclosure(L, packageUnavailable, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

// The standard libraries one by one, as luaL_openlibs would. The package
// library asks for the program's folder through the ANSI API and fails where
// that path is MAX_PATH characters or longer; the others must not go with
// it, and only a script that needs it hears of it.
void openStandardLibraries(lua_State* L) {
  const luaL_Reg libraries[] = {{"", luaopen_base},          {LUA_LOADLIBNAME, luaopen_package},
                                {LUA_TABLIBNAME, luaopen_table}, {LUA_IOLIBNAME, luaopen_io},
                                {LUA_OSLIBNAME, luaopen_os},     {LUA_STRLIBNAME, luaopen_string},
                                {LUA_MATHLIBNAME, luaopen_math}, {LUA_DBLIBNAME, luaopen_debug}};
  for (const luaL_Reg& library : libraries) {
    lua_pushcfunction(L, library.func);
    lua_pushstring(L, library.name);
    if (lua_pcall(L, 1, 0, 0) == 0) continue;
    const std::string reason = errorValueText(L, -1);
    lua_pop(L, 1);
    if (library.func == luaopen_package)
      standInForPackage(L, reason);
    else
      reportScriptError(reason.c_str());
  }
}

// Every global and object kind, in registration order. The window object
// comes after the edit and menu kinds: its edit and menubar fields take
// their metatables at creation.
void registerScriptNames(lua_State* L) {
  openStandardLibraries(L);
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

std::wstring startupScriptPath() { return pathBesideProgram(L"startup.lua"); }

bool runStartupScript(const wchar_t* path) {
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
    reportScriptError(NO_MEMORY_FOR_SCRIPTS);
    return;
  }
  installScriptHook(scriptHost.state);
  startScriptWatcher();
  runProtected(scriptHost.state, [](lua_State* L) { registerScriptNames(L); });
  runStartupScript(startupScriptPath().c_str());
}
