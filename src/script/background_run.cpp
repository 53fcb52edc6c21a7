#include "script/background_run.h"

#include <windows.h>

#include <memory>

#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"

namespace {

// Lives until the run has ended: its address is the function's anchor key,
// which therefore stays unique while the anchor exists.
struct BackgroundRequest {
  lua_State* state;
  HandlerRef function;
};

DWORD WINAPI runInBackground(void* parameter) {
  std::unique_ptr<BackgroundRequest> request(static_cast<BackgroundRequest*>(parameter));
  ScriptLockHold hold;  // waits until the requesting script has returned
  lua_State* L = request->state;
  const int top = lua_gettop(L);
  runProtected(L, [&request](lua_State* state) { callHandler(state, request->function, 0, 0); });
  lua_pushnil(L);
  anchorHandler(L, request->function.anchorKey, -1);
  lua_settop(L, top);
  return 0;
}

}  // namespace

int luaExecuteInBackground(lua_State* L) {
  if (!lua_isfunction(L, 1)) return luaL_typerror(L, 1, "function");
  auto request = std::make_unique<BackgroundRequest>();
  // The main state, not L: L may be a coroutine that is collected or
  // suspended by the time the run starts.
  request->state = scriptHost.state;
  request->function.anchorKey = request.get();
  assignHandler(L, request->function, 1);
  HANDLE thread = CreateThread(nullptr, 0, runInBackground, request.get(), 0, nullptr);
  if (!thread) {
    lua_pushnil(L);
    anchorHandler(L, request->function.anchorKey, -1);
    return luaL_error(L, "unable to start a background thread");
  }
  request.release();
  CloseHandle(thread);
  return 0;
}
