// Small Lua helpers shared by the script object kinds.
#pragma once
#include <cstddef>

#include "lua.h"

// A new full userdata of size bytes, copied from source when it is not null,
// with the metatable registered under metatableName (none when that name has
// no registry entry). +1: the userdata. Returns its block.
void* newObject(lua_State* L, const void* source, size_t size, const char* metatableName);
// The metatable registered under name, created when missing, stored as the
// global of that name, with "__name" = name and "__index" = itself. +1.
void registerClass(lua_State* L, const char* name);
// The truth of the boolean at index; any other value raises the standard
// argument error ("boolean expected, got ..."). Stack unchanged.
int checkBoolean(lua_State* L, int index);
// Pushes the type name of the value at index: the "__name" field of a
// table's or full userdata's metatable when it has one (whatever its type),
// else the standard name ("no value" above the top). +1.
void pushTypeName(lua_State* L, int index);
