// The common frame of every raiser, the editor's and the script windows':
// under the lock, find the handler again (a background script may have
// cleared it), push the arguments in a fresh frame, call, and on success
// read the results, whose count read receives.
#pragma once
#include "lua.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"

enum class RaiseResult { NOT_RUN, FAILED, DONE };

// find() gives the handler (null: none); push(L) pushes the arguments and
// returns their count; read(L, results) reads what the handler returned.
template <typename Find, typename Push, typename Read>
RaiseResult raiseHandler(Find find, int nresults, Push push, Read read) {
  ScriptLockHold hold;
  const HandlerRef* handler = find();
  if (!handler || !handler->isSet()) return RaiseResult::NOT_RUN;
  bool succeeded = false;
  runProtected(scriptHost.state, [&](lua_State* L) {
    const int arguments = push(L);
    if (!callHandler(L, *handler, arguments, nresults)) return;
    succeeded = true;
    read(L, lua_gettop(L) - 1);  // the message handler lies below the results
  });
  return succeeded ? RaiseResult::DONE : RaiseResult::FAILED;
}
