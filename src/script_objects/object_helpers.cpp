#include "script_objects/object_helpers.h"

#include <cstring>

void* newObject(lua_State* L, const void* source, size_t size, const char* metatableName) {
  void* block = lua_newuserdata(L, size);
  if (source) std::memcpy(block, source, size);
  lua_getfield(L, LUA_REGISTRYINDEX, metatableName);
  // A missing entry reads as nil, which is popped so that the userdata ends on top either way.
  if (lua_istable(L, -1))
    lua_setmetatable(L, -2);
  else
    lua_pop(L, 1);
  return block;
}

void registerClass(lua_State* L, const char* name, const luaL_Reg* methods) {
  luaL_newmetatable(L, name);
  lua_pushvalue(L, -1);
  lua_setfield(L, LUA_GLOBALSINDEX, name);
  lua_pushstring(L, name);
  lua_setfield(L, -2, "__name");
  lua_pushvalue(L, -1);
  lua_setfield(L, -2, "__index");
  // A null library name makes luaL_register fill the table on top of the stack, here the
  // metatable.
  if (methods) luaL_register(L, nullptr, methods);
}

void registerLibraryFunctions(lua_State* L, const char* library, const luaL_Reg* functions) {
  luaL_register(L, library, functions);
  lua_pop(L, 1);
}

int checkBoolean(lua_State* L, int index) {
  if (!lua_isboolean(L, index)) luaL_typerror(L, index, "boolean");
  return lua_toboolean(L, index);
}

void pushTypeName(lua_State* L, int index) {
  const int type = lua_type(L, index);
  if ((type == LUA_TTABLE || type == LUA_TUSERDATA) && luaL_getmetafield(L, index, "__name"))
    return;
  lua_pushstring(L, lua_typename(L, type));
}

void* checkObject(lua_State* L, int index, const char* kind, size_t size) {
  void* block = luaL_checkudata(L, index, kind);
  if (lua_objlen(L, index) != size) luaL_typerror(L, index, kind);
  return block;
}
