// Which script code the program runs, or ran last, for the crash report: a
// fixed buffer, written as each run begins and ends and readable at any
// moment without a lock or the heap. UTF-8.
#pragma once
#include "lua.h"

// For the scope of one run: kind names it ("event onEnter", "menu command
// 20001", "background run", "script"), and the function at index of L says
// where its code is (its chunk and line). Nested runs put the outer one back
// as they end; the outermost leaves its note, marked as ended.
class ScriptRunNote {
 public:
  ScriptRunNote(const char* kind, lua_State* L, int functionIndex);
  ~ScriptRunNote();
  ScriptRunNote(const ScriptRunNote&) = delete;
  ScriptRunNote& operator=(const ScriptRunNote&) = delete;

 private:
  static constexpr int SIZE = 512;
  char outer_[SIZE];
  bool nested_;
};

// "none" until a script has run; never null, always terminated.
const char* lastScriptRun();
