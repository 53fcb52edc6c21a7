#include "script/background_run.h"

#include <windows.h>

#include <cstdint>
#include <memory>

#include "lauxlib.h"
#include "resources/messages.h"
#include "script/handler_calls.h"
#include "script/script_activity.h"
#include "script/script_host.h"
#include "script/script_lock.h"

namespace {

// Lives until the run has ended. Its address is the function's anchor key and
// the address of threadAnchor that of the run's Lua thread, both unique while
// the anchors exist.
struct BackgroundRequest {
  lua_State* state;
  HandlerRef function;
  char threadAnchor;
  std::uint64_t interruptions;  // interruptScripts calls before the request
};

// The run gets a Lua thread of its own, so that its stack, its calls and its
// hook stay its own while it lends the lock to the UI thread midway.
lua_State* newRunThread(BackgroundRequest& request) {
  lua_State* thread = nullptr;
  runProtected(request.state, [&](lua_State* L) {
    thread = lua_newthread(L);
    anchorHandler(L, &request.threadAnchor, -1);
  });
  return thread;
}

void releaseAnchors(BackgroundRequest& request) {
  runProtected(request.state, [&request](lua_State* L) {
    lua_pushnil(L);
    anchorHandler(L, request.function.anchorKey, -1);
    anchorHandler(L, &request.threadAnchor, -1);
  });
}

DWORD WINAPI runInBackground(void* parameter) {
  std::unique_ptr<BackgroundRequest> request(static_cast<BackgroundRequest*>(parameter));
  ScriptLockHold hold;  // waits until the requesting script has returned
  if (lua_State* thread = newRunThread(*request))
    runProtected(thread, [&request](lua_State* L) {
      // The user stopped the scripts after this run was asked for.
      if (interruptionCount() != request->interruptions) raiseInterruption(L);
      callHandler(L, request->function, 0, 0);
    });
  releaseAnchors(*request);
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
  request->interruptions = interruptionCount();
  assignHandler(L, request->function, 1);
  HANDLE thread = CreateThread(nullptr, 0, runInBackground, request.get(), 0, nullptr);
  if (!thread) {
    lua_pushnil(L);
    anchorHandler(L, request->function.anchorKey, -1);
    return luaL_error(L, "%s", NO_BACKGROUND_THREAD);
  }
  request.release();
  CloseHandle(thread);
  return 0;
}
