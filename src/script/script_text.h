// Text between scripts (bytes in the ANSI code page) and the windows (UTF-16).
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "lua.h"

// +1: length units converted to the ANSI code page; nil when there are none
// (an empty text reaches scripts as nil) or they do not convert.
void pushAnsi(lua_State* L, const wchar_t* units, int length);
void pushAnsi(lua_State* L, const std::wstring& text);
// Script bytes as UTF-16; the empty string gives the empty text.
std::wstring wideFromScript(const char* bytes, size_t length);
// A required or optional string argument as UTF-16 (numbers count as their text).
std::wstring checkWide(lua_State* L, int index);
std::wstring optWide(lua_State* L, int index, const char* fallback);
// The text of a string or number value, leaving the value as it is; no value
// for the other kinds.
std::optional<std::wstring> valueText(lua_State* L, int index);
