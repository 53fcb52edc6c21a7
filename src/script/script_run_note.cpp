#include "script/script_run_note.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int NOTE_SIZE = 200;
// One more byte than is ever written, so a read meeting a write half done
// still finds a terminator.
char note[NOTE_SIZE + 1] = "none";
thread_local int depth = 0;

constexpr char ENDED[] = " (ended)";

void copyNote(char* to, const char* from) {
  int i = 0;
  for (; i < NOTE_SIZE - 1 && from[i]; ++i) to[i] = from[i];
  to[i] = '\0';
}

}  // namespace

ScriptRunNote::ScriptRunNote(const char* kind, lua_State* L, int functionIndex) : nested_(depth++ > 0) {
  static_assert(SIZE == NOTE_SIZE);
  copyNote(outer_, note);
  lua_Debug where{};
  lua_pushvalue(L, functionIndex);
  const bool known = lua_isfunction(L, -1) && lua_getinfo(L, ">S", &where);
  if (!known) lua_pop(L, 1);
  char text[NOTE_SIZE];
  if (known && where.linedefined > 0)
    std::snprintf(text, sizeof text, "%s: function at %s:%d", kind, where.short_src, where.linedefined);
  else if (known)
    std::snprintf(text, sizeof text, "%s: %s", kind, where.short_src);
  else
    std::snprintf(text, sizeof text, "%s", kind);
  copyNote(note, text);
}

ScriptRunNote::~ScriptRunNote() {
  --depth;
  if (nested_) {
    copyNote(note, outer_);
    return;
  }
  const size_t length = std::strlen(note);
  if (length + sizeof ENDED <= NOTE_SIZE) std::memcpy(note + length, ENDED, sizeof ENDED);
}

const char* lastScriptRun() { return note; }
