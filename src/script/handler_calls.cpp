#include "script/handler_calls.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "document/file_access.h"
#include "lauxlib.h"
#include "resources/messages.h"
#include "resources/resource_ids.h"
#include "script/script_error_report.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "script/script_run_note.h"
#include "script/script_text.h"

namespace {

void* messageHandlerKey() { return reinterpret_cast<void*>(&tracebackMessageHandler); }

struct ProtectedBody {
  void (*body)(lua_State* L, void* context);
  void* context;
};

int runBody(lua_State* L) {
  const ProtectedBody* protectedBody = static_cast<const ProtectedBody*>(lua_touserdata(L, 1));
  lua_settop(L, 0);
  protectedBody->body(L, protectedBody->context);
  return 0;
}

// Pushes debug.traceback, or nil when a script has taken it away. Raw reads,
// so that a strict-globals metatable cannot raise inside the message handler.
void pushTraceback(lua_State* L) {
  lua_pushliteral(L, "debug");
  lua_rawget(L, LUA_GLOBALSINDEX);
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    lua_pushnil(L);
    return;
  }
  lua_pushliteral(L, "traceback");
  lua_rawget(L, -2);
  lua_remove(L, -2);
}

// Lua catches foreign C++ exceptions too (status -1) and then leaves no error
// value of its own on the stack; give such a failure a text.
int checkedStatus(lua_State* L, int status) {
  if (status != 0 && status != LUA_ERRRUN && status != LUA_ERRSYNTAX && status != LUA_ERRMEM &&
      status != LUA_ERRERR) {
    lua_pop(L, 1);
    lua_pushstring(L, NATIVE_FAILURE);
  }
  return status;
}

std::string scriptTextOf(const std::wstring& text) {
  return scriptBytes(text.data(), text.size()).value_or(std::string());
}

// What luaL_loadfile does, from a wide path: the same messages, and a first
// line starting with "#" skipped with its line break kept, so line numbers stay.
int loadScriptFile(lua_State* L, const wchar_t* path) {
  const std::string name = scriptTextOf(path);
  nameScriptFile(name, path);
  const FileBytes file = readWholeFile(path);
  if (file.status != ReadStatus::OK) {
    const std::string reason = scriptTextOf(systemErrorText(GetLastError()));
    lua_pushfstring(L, SCRIPT_NOT_OPENED, name.c_str(), reason.c_str());
    return LUA_ERRFILE;
  }
  std::string_view code(file.buffer.data(), file.size);
  if (!code.empty() && code[0] == '#') code.remove_prefix(std::min(code.find('\n'), code.size()));
  return luaL_loadbuffer(L, code.data(), code.size(), ("@" + name).c_str());
}

// What a handler call runs, for the crash report, told by where its function
// is anchored: an event slot, a menu command's id, or else by its thread.
void describeRun(const HandlerRef& ref, char* kind, size_t size) {
  for (int event = 0; event < EVENT_COUNT; ++event)
    if (ref.anchorKey == &scriptHost.events[event]) {
      std::snprintf(kind, size, "event %s", SCRIPT_EVENT_NAMES[event]);
      return;
    }
  const auto key = reinterpret_cast<std::uintptr_t>(ref.anchorKey);
  if (key >= CMD_SCRIPT_FIRST && key <= 0xFFFF)
    std::snprintf(kind, size, "menu command %u", static_cast<unsigned>(key));
  else
    std::snprintf(kind, size, "%s", scriptLock().onUiThread() ? "window handler" : "background run");
}

}  // namespace

std::string errorValueText(lua_State* L, int index) {
  size_t length = 0;
  if (lua_type(L, index) == LUA_TSTRING || lua_type(L, index) == LUA_TNUMBER) {
    lua_pushvalue(L, index);  // lua_tolstring would turn a number in place
    const char* text = lua_tolstring(L, -1, &length);
    std::string result(text, length);
    lua_pop(L, 1);
    return result;
  }
  return errorObjectText(luaL_typename(L, index));
}

void anchorHandler(lua_State* L, void* key, int index) {
  if (index < 0 && index > LUA_REGISTRYINDEX) index = lua_gettop(L) + index + 1;
  lua_pushlightuserdata(L, key);
  lua_pushvalue(L, index);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void assignHandler(lua_State* L, HandlerRef& ref, int index) {
  if (lua_isfunction(L, index)) {
    anchorHandler(L, ref.anchorKey, index);
    ref.identity = lua_topointer(L, index);
    return;
  }
  ref.identity = nullptr;
  lua_pushnil(L);
  anchorHandler(L, ref.anchorKey, -1);
  lua_pop(L, 1);
}

void pushAnchored(lua_State* L, void* key) {
  lua_pushlightuserdata(L, key);
  lua_rawget(L, LUA_REGISTRYINDEX);
}

void pushHandler(lua_State* L, const HandlerRef& ref) { pushAnchored(L, ref.anchorKey); }

bool callHandler(lua_State* L, const HandlerRef& ref, int n, int nresults) {
  pushMessageHandler(L);
  lua_insert(L, -(n + 1));
  pushHandler(L, ref);
  lua_insert(L, -(n + 1));
  char kind[48];
  describeRun(ref, kind, sizeof kind);
  const ScriptRunNote note(kind, L, lua_gettop(L) - n);
  if (checkedStatus(L, lua_pcall(L, n, nresults, -(n + 2))) == 0) return true;
  reportScriptError(errorValueText(L, -1).c_str());
  return false;
}

void runCommandHandler(const HandlerRef& ref) {
  if (!ref.isSet()) return;
  ScriptLockHold hold;
  if (!ref.isSet()) return;  // a script removed the command while this waited
  runProtected(scriptHost.state, [&ref](lua_State* L) { callHandler(L, ref, 0, 0); });
}

void pushMessageHandler(lua_State* L) {
  pushAnchored(L, messageHandlerKey());
  if (!lua_isnil(L, -1)) return;
  lua_pop(L, 1);
  lua_pushcfunction(L, tracebackMessageHandler);
  anchorHandler(L, messageHandlerKey(), -1);
}

int tracebackMessageHandler(lua_State* L) {
  pushTraceback(L);
  lua_pushvalue(L, 1);
  lua_pushinteger(L, 2);  // start at the function that raised the error
  if (checkedStatus(L, lua_pcall(L, 2, 1, 0)) != 0) {
    std::printf("Error in error handling !\r\nE1 : %s\r\nE2 : %s\r\n",
                errorValueText(L, -1).c_str(), errorValueText(L, 1).c_str());
    std::fflush(stdout);
  }
  return 1;
}

bool runScriptFile(lua_State* L, const wchar_t* path, void (*onError)(const char* text)) {
  pushMessageHandler(L);
  int status = loadScriptFile(L, path);
  if (status == 0) {
    const ScriptRunNote note("script", L, -1);
    status = checkedStatus(L, lua_pcall(L, 0, 0, -2));
  }
  if (status != 0) {
    if (onError) onError(errorValueText(L, -1).c_str());
    lua_pop(L, 2);
    return false;
  }
  lua_pop(L, 1);
  return true;
}

bool runProtectedCall(lua_State* L, void (*body)(lua_State* L, void* context), void* context) {
  ProtectedBody protectedBody{body, context};
  if (checkedStatus(L, lua_cpcall(L, runBody, &protectedBody)) == 0) return true;
  reportScriptError(errorValueText(L, -1).c_str());
  lua_pop(L, 1);
  return false;
}
