// Characters that script text cannot carry, and the rule that keeps scripts
// from writing over them. In the ANSI code page these are the characters it
// has no exact byte for (the conversion puts its default character or a
// best-fit look-alike there); under UTF-8, halves of surrogate pairs that
// stand alone. A script that was handed such characters never saw them, so
// for the rest of its run (until the outermost hold of scriptLock ends) a
// write that would replace them is refused. Everything here runs for the
// holder of scriptLock: on its thread, or on the UI thread for it.
#pragma once
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "lua.h"

struct UnitRange {
  int start;
  int end;  // exclusive
};

// The ranges of the units that script text cannot carry, in order.
std::vector<UnitRange> unseenRanges(const wchar_t* units, size_t length);

// +1: length units of control's text, from offset on, as script text (nil
// for none). The units among them the script cannot see are kept for the run.
void pushControlText(lua_State* L, HWND control, int offset, const wchar_t* units, size_t length);
// +1: the text a filter event hands over (scriptHost.contextText; nil for
// none). Losses mark the context, and the units of its owner control.
void pushContextText(lua_State* L);

// Before the run replaces start..end of control by new units: the refusal
// when that would replace units the run was handed unseen. When the write may
// go on, the kept units move with it (count: the units written).
std::optional<std::string> refuseOverUnseen(HWND control, int start, int end, int count);
// Before a filter event's result replaces the context text: the refusal when
// the handler was handed that text with units it could not see.
std::optional<std::string> refuseReplacingContext();

// The run has ended: what it was handed no longer binds.
void forgetUnseenCharacters();
