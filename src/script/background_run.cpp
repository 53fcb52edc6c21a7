#include "script/background_run.h"

#include <windows.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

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

void run(std::unique_ptr<BackgroundRequest> request) {
  ScriptLockHold hold;  // waits until the requesting script has returned
  if (lua_State* thread = newRunThread(*request))
    runProtected(thread, [&request](lua_State* L) {
      // The user stopped the scripts after this run was asked for.
      if (interruptionCount() != request->interruptions) raiseInterruption(L);
      callHandler(L, request->function, 0, 0);
    });
  releaseAnchors(*request);
}

// Runs wait for the lock one after the other, and each thread holds its
// stack's address space while it waits: so at most RUN_THREADS threads run
// them, and further requests wait in the queue without a thread of their own.
constexpr int RUN_THREADS = 16;
std::mutex queueGuard;
std::deque<BackgroundRequest*> queue;
int runThreads = 0;

BackgroundRequest* nextRequest() {
  std::lock_guard<std::mutex> lock(queueGuard);
  if (queue.empty()) {
    --runThreads;
    return nullptr;
  }
  BackgroundRequest* next = queue.front();
  queue.pop_front();
  return next;
}

DWORD WINAPI runRequests(void*) {
  while (BackgroundRequest* request = nextRequest()) run(std::unique_ptr<BackgroundRequest>(request));
  return 0;
}

// Queues the request and makes a thread for it while fewer than RUN_THREADS
// run; false when no thread could be made and none runs to take it.
bool queueRequest(BackgroundRequest* request) {
  std::lock_guard<std::mutex> lock(queueGuard);
  queue.push_back(request);
  if (runThreads >= RUN_THREADS) return true;
  HANDLE thread = CreateThread(nullptr, 0, runRequests, nullptr, 0, nullptr);
  if (thread) {
    ++runThreads;
    CloseHandle(thread);
    return true;
  }
  if (runThreads > 0) return true;
  queue.pop_back();
  return false;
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
  if (!queueRequest(request.get())) {
    lua_pushnil(L);
    anchorHandler(L, request->function.anchorKey, -1);
    return luaL_error(L, "%s", NO_BACKGROUND_THREAD);
  }
  request.release();
  return 0;
}
