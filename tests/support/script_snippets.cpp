/*
 * Both Lua helpers hold the script lock while they compile and call a chunk inside runProtected,
 * and carry the result out in a captured C++ string.
 */
#include "support/script_snippets.h"

#include "lauxlib.h"
#include "script/handler_calls.h"
#include "script/script_host.h"
#include "script/script_lock.h"
#include "support/editor_fixture.h"

std::optional<std::string> runLua(const std::string& code) {
  ScriptLockHold hold;
  std::optional<std::string> error;
  runProtected(scriptHost.state, [&](lua_State* L) {
    pushMessageHandler(L);
    // The final 1 is the stack index of the handler just pushed, so the lambda must start with an
    // empty stack.
    if (luaL_loadbuffer(L, code.data(), code.size(), "=snippet") != 0 || lua_pcall(L, 0, 0, 1) != 0)
      error = errorValueText(L, -1);
  });
  return error;
}

std::string luaValue(const std::string& expression) {
  ScriptLockHold hold;
  std::string value;
  runProtected(scriptHost.state, [&](lua_State* L) {
    const std::string code = "return tostring(" + expression + ")";
    if (luaL_loadbuffer(L, code.data(), code.size(), "=value") != 0 || lua_pcall(L, 0, 1, 0) != 0) {
      value = "error: " + errorValueText(L, -1);
      return;
    }
    value = lua_tostring(L, -1);
  });
  return value;
}

bool waitUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    // Checked after done(), so a condition already true succeeds even with a timeout of 0.
    if (GetTickCount64() - start > timeoutMs) return false;
    pumpMessages();
    Sleep(5);
  }
  return true;
}
