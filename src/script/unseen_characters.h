// Characters that script text cannot carry, and the rule that keeps scripts
// from writing over them. In the ANSI code page these are the characters it
// has no exact byte for (the conversion puts its default character or a
// best-fit look-alike there); under UTF-8, halves of surrogate pairs that
// stand alone. A script that was handed such characters never saw them, so
// for the rest of its run (the thread's script work, ScriptActivity) a write
// that would replace them is refused.
#pragma once
#include <windows.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "lua.h"

struct UnitRange {
  int start;
  int end;  // exclusive
};

// The ranges of the units that script text cannot carry, in order, each
// moved by offset (where the units lie in their control).
std::vector<UnitRange> unseenRanges(const wchar_t* units, size_t length, int offset = 0);

// What one thread's script run was handed unseen, control by control. Used
// by its thread, and by the UI thread for it while it waits for that work.
class UnseenCharacters {
 public:
  void keep(HWND control, const std::vector<UnitRange>& ranges);
  // Before the run replaces start..end of control by count units: the
  // refusal when that would replace units it was handed unseen. When the
  // write may go on, the kept units move with it.
  std::optional<std::string> refuseOver(HWND control, int start, int end, int count);
  void forget() { kept_.clear(); }

 private:
  std::map<HWND, std::vector<UnitRange>> kept_;
};

// This thread's.
UnseenCharacters& unseenCharacters();

// +1: the text a filter event hands over (scriptHost.contextText; nil for
// none). Losses mark the context, and the units of its owner control.
void pushContextText(lua_State* L);
// Before a filter event's result replaces the context text: the refusal when
// the handler was handed that text with units it could not see.
std::optional<std::string> refuseReplacingContext();
