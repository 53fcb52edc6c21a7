#include "script/script_run_note.h"

#include <windows.h>

#include <cstdio>
#include <cstring>

#include "script/script_error_report.h"

namespace {

constexpr int NOTE_SIZE = 512;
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

// Where the code is, in UTF-8: a file the host loaded by its real path (its
// chunk name, in the script encoding, may not spell it), else Lua's own name.
void sourceName(const lua_Debug& where, char* name, int size) {
  const wchar_t* path = where.source[0] == '@' ? scriptFilePath(where.source + 1) : nullptr;
  if (!path || !WideCharToMultiByte(CP_UTF8, 0, path, -1, name, size, nullptr, nullptr))
    std::snprintf(name, size, "%s", where.short_src);
}

}  // namespace

ScriptRunNote::ScriptRunNote(const char* kind, lua_State* L, int functionIndex) : nested_(depth++ > 0) {
  static_assert(SIZE == NOTE_SIZE);
  copyNote(outer_, note);
  lua_Debug where{};
  lua_pushvalue(L, functionIndex);
  const bool known = lua_isfunction(L, -1) && lua_getinfo(L, ">S", &where);
  if (!known) lua_pop(L, 1);
  char text[NOTE_SIZE], source[NOTE_SIZE] = "";
  if (known) sourceName(where, source, NOTE_SIZE);
  if (known && where.linedefined > 0)
    std::snprintf(text, sizeof text, "%s: function at %s:%d", kind, source, where.linedefined);
  else if (known)
    std::snprintf(text, sizeof text, "%s: %s", kind, source);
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
