// The shared means of the script object kinds: making objects and their
// metatables, registering functions, finding properties by name.
#pragma once
#include <cstddef>
#include <cstring>

#include "lauxlib.h"
#include "lua.h"

// A new full userdata of size bytes, copied from source when it is not null,
// with the metatable registered under metatableName (none when that name has
// no registry entry). +1: the userdata. Returns its block.
void* newObject(lua_State* L, const void* source, size_t size, const char* metatableName);

// The block of the object of this kind at index. A script can give any
// userdata the kind's metatable (debug.setmetatable), so the block's size is
// checked too; anything else raises the standard argument error.
void* checkObject(lua_State* L, int index, const char* kind, size_t size);
template <typename Block>
Block* checkObject(lua_State* L, int index, const char* kind) {
  return static_cast<Block*>(checkObject(L, index, kind, sizeof(Block)));
}

// Functions are registered from file-scope luaL_Reg tables ended by
// {nullptr, nullptr}, the one way every kind and library does it.

// The metatable registered under name, created when missing, stored as the
// global of that name, with "__name" = name and "__index" = itself, and the
// methods (when given) stored into it. +1.
void registerClass(lua_State* L, const char* name, const luaL_Reg* methods = nullptr);
// Stores the functions into the library table of that name ("_G": the
// globals themselves). Stack unchanged.
void registerLibraryFunctions(lua_State* L, const char* library, const luaL_Reg* functions);

// The truth of the boolean at index; any other value raises the standard
// argument error ("boolean expected, got ..."). Stack unchanged.
int checkBoolean(lua_State* L, int index);
// Pushes the type name of the value at index: the "__name" field of a
// table's or full userdata's metatable when it has one (whatever its type),
// else the standard name ("no value" above the top). +1.
void pushTypeName(lua_State* L, int index);

// The properties of an object kind, by the names scripts give them: every
// __index and __newindex finds the one a key names in such a table and
// switches on it.
template <typename Property>
struct NamedProperty {
  const char* name;
  Property property;
};

// The property name names in the table; none for another name or no name.
template <typename Property, size_t N>
Property propertyNamed(const char* name, const NamedProperty<Property> (&table)[N], Property none) {
  if (!name) return none;
  for (const NamedProperty<Property>& entry : table)
    if (std::strcmp(entry.name, name) == 0) return entry.property;
  return none;
}
