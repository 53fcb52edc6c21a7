// Runs small Lua chunks and shows their results as one line of text, so a
// table of cases can state what a call returns: strings in double quotes,
// numbers, booleans and nil as Lua writes them, one ", " between values.
// An error shows as "error: " and its message.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>

#include "lauxlib.h"
#include "lua.h"

namespace snippets {

inline std::string showValue(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TSTRING: {
      size_t length = 0;
      const char* bytes = lua_tolstring(L, index, &length);
      return "\"" + std::string(bytes, length) + "\"";
    }
    case LUA_TNUMBER:
      lua_pushvalue(L, index);
      {
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
      }
    case LUA_TBOOLEAN: return lua_toboolean(L, index) ? "true" : "false";
    case LUA_TNIL: return "nil";
  }
  return luaL_typename(L, index);
}

// A snippet and what it should show.
struct Case {
  const char* code;
  const char* shown;
};

// Runs code in L and shows what it returned; the stack is left as it was.
inline std::string run(lua_State* L, const std::string& code) {
  const int base = lua_gettop(L);
  std::string shown;
  if (luaL_loadbuffer(L, code.data(), code.size(), "=snippet") != 0 ||
      lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
    shown = std::string("error: ") + (lua_tostring(L, -1) ? lua_tostring(L, -1) : "?");
  } else {
    for (int i = base + 1; i <= lua_gettop(L); ++i)
      shown += (i > base + 1 ? ", " : "") + showValue(L, i);
  }
  lua_settop(L, base);
  return shown;
}

}  // namespace snippets

#include "script/script_host.h"
#include "script/script_lock.h"
#include "support/editor_fixture.h"

namespace snippets {

// Runs code in the editor's own script host, under scriptLock as a script
// command would, with the real main window started.
inline std::string inHost(const std::string& code) {
  ensureEditorStarted();
  ScriptLockHold hold;
  return run(scriptHost.state, code);
}

}  // namespace snippets

namespace snippets {

// Checks every case with the given way of running a snippet.
inline void expectShown(const std::function<std::string(const std::string&)>& runner,
                        std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(runner(c.code), c.shown) << c.code;
}

}  // namespace snippets
