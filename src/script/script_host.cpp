#include "script/script_host.h"

#include <cstdio>

#include "document/program_folder.h"
#include "lauxlib.h"
#include "lualib.h"
#include "resources/messages.h"
#include "script/editor_events.h"
#include "script/memory_reserve.h"
#include "script/script_activity.h"
#include "script/script_error_report.h"
#include "script/script_lock.h"
#include "script/script_watcher.h"

ScriptHost scriptHost;

namespace {

// require and module when the package library could not open: they say why.
int packageUnavailable(lua_State* L) { return luaL_error(L, "%s", lua_tostring(L, lua_upvalueindex(1))); }

void standInForPackage(lua_State* L, const std::string& reason) {
  for (const char* name : {"require", "module"}) {
    lua_pushstring(L, (NO_PACKAGE_LIBRARY + reason).c_str());
    lua_pushcclosure(L, packageUnavailable, 1);
    lua_setfield(L, LUA_GLOBALSINDEX, name);
  }
}

const luaL_Reg STANDARD_LIBRARIES[] = {{"", luaopen_base},
                                       {LUA_LOADLIBNAME, luaopen_package},
                                       {LUA_TABLIBNAME, luaopen_table},
                                       {LUA_IOLIBNAME, luaopen_io},
                                       {LUA_OSLIBNAME, luaopen_os},
                                       {LUA_STRLIBNAME, luaopen_string},
                                       {LUA_MATHLIBNAME, luaopen_math},
                                       {LUA_DBLIBNAME, luaopen_debug}};

// The standard libraries one by one, as luaL_openlibs would. The package
// library asks for the program's folder through the ANSI API and fails where
// that path is MAX_PATH characters or longer; the others must not go with
// it, and only a script that needs it hears of it.
void openStandardLibraries(lua_State* L) {
  for (const luaL_Reg& library : STANDARD_LIBRARIES) {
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

void startScriptHost(const ScriptBindings& bindings) {
  scriptLock().setUiThread(GetCurrentThreadId());
  setScriptErrorWindow(bindings.showError);
  installEditorEvents();
  for (HandlerRef& slot : scriptHost.events) slot.anchorKey = &slot;

  ScriptLockHold hold;
  scriptHost.state = lua_newstate(reservingScriptAlloc, nullptr);
  if (!scriptHost.state) {
    reportScriptError(NO_MEMORY_FOR_SCRIPTS);
    return;
  }
  lua_atpanic(scriptHost.state, [](lua_State* L) {
    std::fprintf(stderr, "PANIC: unprotected error in call to Lua API (%s)\n", lua_tostring(L, -1));
    return 0;
  });
  installScriptHook(scriptHost.state);
  startScriptWatcher();
  runProtected(scriptHost.state, [&bindings](lua_State* L) {
    openStandardLibraries(L);
    lua_settop(L, 0);
    bindings.registerAll(L);
  });
  runStartupScript(startupScriptPath().c_str());
}
