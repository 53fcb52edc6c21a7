#include "script/script_text.h"

#include <windows.h>

#include "document/text_conversion.h"
#include "lauxlib.h"

void pushAnsi(lua_State* L, const wchar_t* units, int length) {
  std::optional<std::string> bytes;
  if (length > 0) bytes = fromWide(units, length, CP_ACP);
  if (bytes)
    lua_pushlstring(L, bytes->data(), bytes->size());
  else
    lua_pushnil(L);
}

void pushAnsi(lua_State* L, const std::wstring& text) {
  pushAnsi(L, text.data(), static_cast<int>(text.size()));
}

std::wstring wideFromScript(const char* bytes, size_t length) {
  return toWide(bytes, static_cast<int>(length), CP_ACP).value_or(std::wstring());
}

std::wstring checkWide(lua_State* L, int index) {
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, index, &length);
  return wideFromScript(bytes, length);
}

std::wstring optWide(lua_State* L, int index, const char* fallback) {
  size_t length = 0;
  const char* bytes = luaL_optlstring(L, index, fallback, &length);
  return wideFromScript(bytes, length);
}

std::optional<std::wstring> valueText(lua_State* L, int index) {
  if (!lua_isstring(L, index)) return std::nullopt;
  lua_pushvalue(L, index);  // lua_tolstring turns a number into a string in place
  size_t length = 0;
  const char* bytes = lua_tolstring(L, -1, &length);
  std::wstring text = wideFromScript(bytes, length);
  lua_pop(L, 1);
  return text;
}
