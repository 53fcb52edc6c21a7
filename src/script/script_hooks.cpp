#include "script/script_hooks.h"

#include <algorithm>
#include <new>

#include "script/script_activity.h"

namespace {

// A script's own hook on one thread of the state, in a registry table whose
// keys, the threads, are weak: a thread made later at the same address is
// another key.
struct ScriptHookRecord {
  lua_Hook hook = nullptr;
  int mask = 0;        // the events the script asked for
  int count = 0;       // its count, when the mask holds LUA_MASKCOUNT
  int scriptLeft = 0;  // instructions until its next count event
  int oursLeft = 0;    // and until ours
};

char recordsKey;

// Leaves the records table on the stack and says whether there is one.
bool pushRecords(lua_State* L, bool make) {
  lua_pushlightuserdata(L, &recordsKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  if (lua_istable(L, -1) || !make) return lua_istable(L, -1);
  lua_pop(L, 1);
  lua_newtable(L);
  lua_createtable(L, 0, 1);
  lua_pushliteral(L, "k");
  lua_setfield(L, -2, "__mode");
  lua_setmetatable(L, -2);
  lua_pushlightuserdata(L, &recordsKey);
  lua_pushvalue(L, -2);
  lua_rawset(L, LUA_REGISTRYINDEX);
  return true;
}

ScriptHookRecord* recordOf(lua_State* L) {
  const int top = lua_gettop(L);
  ScriptHookRecord* record = nullptr;
  if (pushRecords(L, false)) {
    lua_pushthread(L);
    lua_rawget(L, -2);
    record = static_cast<ScriptHookRecord*>(lua_touserdata(L, -1));
  }
  lua_settop(L, top);
  return record;
}

ScriptHookRecord* makeRecord(lua_State* L) {
  if (ScriptHookRecord* record = recordOf(L)) return record;
  const int top = lua_gettop(L);
  pushRecords(L, true);
  lua_pushthread(L);
  auto* record = new (lua_newuserdata(L, sizeof(ScriptHookRecord))) ScriptHookRecord{};
  lua_rawset(L, -3);
  lua_settop(L, top);
  return record;
}

void dropRecord(lua_State* L) {
  const int top = lua_gettop(L);
  if (pushRecords(L, false)) {
    lua_pushthread(L);
    lua_pushnil(L);
    lua_rawset(L, -3);
  }
  lua_settop(L, top);
}

int maskOfEvent(int event) {
  switch (event) {
    case LUA_HOOKCALL: return LUA_MASKCALL;
    case LUA_HOOKRET:
    case LUA_HOOKTAILRET: return LUA_MASKRET;
    case LUA_HOOKLINE: return LUA_MASKLINE;
  }
  return LUA_MASKCOUNT;
}

void chainedHook(lua_State* L, lua_Debug* ar);

// The next count event comes when ours or the script's is due, whichever is first.
void schedule(lua_State* L, const ScriptHookRecord* record) {
  int mask = LUA_MASKCOUNT;
  int count = record ? record->oursLeft : SCRIPT_HOOK_INTERVAL;
  if (record) {
    mask |= record->mask;
    if (record->mask & LUA_MASKCOUNT) count = std::min(count, record->scriptLeft);
  }
  lua_sethook(L, chainedHook, mask, std::max(count, 1));
}

void chainedHook(lua_State* L, lua_Debug* ar) {
  if (scriptMustStop()) {
    raiseInterruption(L);
    return;
  }
  ScriptHookRecord* record = recordOf(L);
  if (ar->event != LUA_HOOKCOUNT) {
    if (record && (record->mask & maskOfEvent(ar->event))) record->hook(L, ar);
    return;
  }
  const int elapsed = lua_gethookcount(L);
  if (record) record->oursLeft -= elapsed;
  if (!record || record->oursLeft <= 0) {
    if (record) record->oursLeft = SCRIPT_HOOK_INTERVAL;
    scriptHookPoint(L);  // may lend the lock meanwhile: the record is looked up again
    record = recordOf(L);
  }
  if (!record || !(record->mask & LUA_MASKCOUNT)) {
    schedule(L, record);
    return;
  }
  record->scriptLeft -= elapsed;
  const bool scriptDue = record->scriptLeft <= 0;
  if (scriptDue) record->scriptLeft = record->count;
  schedule(L, record);
  // Last: the script's hook may set another hook, or none.
  if (scriptDue) record->hook(L, ar);
}

}  // namespace

void installChainedHook(lua_State* L) { schedule(L, nullptr); }

void setScriptHook(lua_State* L, lua_Hook hook, int mask, int count) {
  if (!hook || mask == 0) {
    dropRecord(L);
    schedule(L, nullptr);
    return;
  }
  ScriptHookRecord* record = makeRecord(L);
  record->hook = hook;
  record->mask = mask;
  record->count = (mask & LUA_MASKCOUNT) ? std::max(count, 1) : 0;
  record->scriptLeft = record->count;
  record->oursLeft = SCRIPT_HOOK_INTERVAL;
  schedule(L, record);
}

lua_Hook scriptHookOf(lua_State* L) {
  const ScriptHookRecord* record = recordOf(L);
  return record ? record->hook : nullptr;
}

int scriptHookMaskOf(lua_State* L) {
  const ScriptHookRecord* record = recordOf(L);
  return record ? record->mask : 0;
}

int scriptHookCountOf(lua_State* L) {
  const ScriptHookRecord* record = recordOf(L);
  return record ? record->count : 0;
}

void hookEveryInstruction(lua_State* L) {
  dropRecord(L);
  lua_sethook(L, chainedHook, LUA_MASKCOUNT, 1);
}

bool scriptMustStop() { return anyScriptInterrupted() && scriptInterrupted(); }

void stopIfInterrupted(lua_State* L) {
  if (scriptMustStop()) raiseInterruption(L);
}
