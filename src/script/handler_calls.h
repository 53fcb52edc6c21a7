// How native code keeps Lua functions and calls them: registry anchors,
// protected calls with a traceback, script files.
#pragma once
#include <string>
#include <type_traits>

#include "lua.h"

// A Lua function held by native code. While it is set, the registry holds the
// function under the light userdata anchorKey; identity is lua_topointer of
// the function (null: no handler).
struct HandlerRef {
  const void* identity = nullptr;
  void* anchorKey = nullptr;
  bool isSet() const { return identity != nullptr; }
};

// The one way native code keeps a Lua value alive (a function, a thread, an
// object): registry[light userdata key] = the value at index, nil to
// release. The key is the address of what the native side holds for it.
// Stack unchanged.
void anchorHandler(lua_State* L, void* key, int index);
// Pushes the value anchored under key (nil when none is). +1.
void pushAnchored(lua_State* L, void* key);
// Sets ref from the value at index: a function is anchored under ref's key,
// nil clears it. Any other value is the caller's to refuse. Stack unchanged.
void assignHandler(lua_State* L, HandlerRef& ref, int index);
// Pushes the function anchored for ref (nil when nothing is anchored). +1.
void pushHandler(lua_State* L, const HandlerRef& ref);
// Calls ref with the n arguments on top of the stack. Afterwards the message
// handler lies where the first argument was, followed by the results (true)
// or by the error value, already reported (false).
bool callHandler(lua_State* L, const HandlerRef& ref, int n, int nresults);
// Runs a script menu command's function with no arguments under the lock.
// Pass the table's own slot, not a copy, so that a removal made meanwhile by a
// background script is seen once the lock is held.
void runCommandHandler(const HandlerRef& ref);
// Pushes the cached traceback message handler, creating it once. +1.
void pushMessageHandler(lua_State* L);
// The message handler: the error value with debug.traceback's lines added.
int tracebackMessageHandler(lua_State* L);
// Loads and runs a file, read through the wide API so that any path works.
// Messages and tracebacks name it by its path as script text, as scripts
// see names. On failure the error callback, when given, receives the
// text; the load error has no traceback.
bool runScriptFile(lua_State* L, const wchar_t* path, void (*onError)(const char* text));
// The text of an error value; values without text form are described by type.
std::string errorValueText(lua_State* L, int index);

// Runs body(L) in a fresh protected frame of its own, so that nothing it does
// can raise a Lua error past the caller (a window procedure, a thread) and so
// that emptying the stack there leaves any outer script frame alone. An error
// that escapes body is reported. False when body did not complete.
bool runProtectedCall(lua_State* L, void (*body)(lua_State* L, void* context), void* context);

template <typename Body>
bool runProtected(lua_State* L, Body&& body) {
  using Callable = std::remove_reference_t<Body>;
  return runProtectedCall(
      L, [](lua_State* state, void* context) { (*static_cast<Callable*>(context))(state); },
      const_cast<void*>(static_cast<const void*>(&body)));
}
