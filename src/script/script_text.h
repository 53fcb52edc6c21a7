// Text between scripts and the editor: the one pair of conversions every
// binding uses. Scripts hold bytes in the script encoding, the setting
// scriptEncoding: UTF-8 for 65001, the ANSI code page otherwise. The windows
// hold UTF-16.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include "lua.h"

// The code page of script text: CP_UTF8 or CP_ACP.
unsigned scriptCodePage();
bool scriptsUseUtf8();

// UTF-16 units as script bytes; no value for none (an empty text reaches
// scripts as nil) or when they do not convert.
std::optional<std::string> scriptBytes(const wchar_t* units, size_t length);
// Script bytes as UTF-16; the empty string gives the empty text.
std::wstring wideFromScript(const char* bytes, size_t length);
// How many UTF-16 units wideFromScript would make, without making them.
size_t wideLengthFromScript(const char* bytes, size_t length);

// +1: script bytes made by scriptBytes, nil for none.
void pushScriptBytes(lua_State* L, const std::optional<std::string>& bytes);
// +1: the units as script text, nil when there are none or they do not convert.
void pushScriptText(lua_State* L, const wchar_t* units, size_t length);
void pushScriptText(lua_State* L, const std::wstring& text);
// The same for a zero-terminated text; nil for null.
void pushScriptText(lua_State* L, const wchar_t* terminated);
// A required or optional string argument as UTF-16 (numbers count as their
// text). These texts go to windows, which end a text at a NUL: a string that
// holds one raises the script error NUL_IN_TEXT.
std::wstring checkWide(lua_State* L, int index);
std::wstring optWide(lua_State* L, int index, const char* fallback);
// The text of a string or number value, leaving the value as it is; no value
// for the other kinds.
std::optional<std::wstring> valueText(lua_State* L, int index);
// A file name argument; no value for one holding a NUL, which names no file.
std::optional<std::wstring> checkPath(lua_State* L, int index);
std::optional<std::wstring> optPath(lua_State* L, int index, const char* fallback);

// The same for a control that holds at most limit units: a text longer than
// that alone raises the script error tooLargeText names, before it is converted.
std::wstring checkWideWithin(lua_State* L, int index, size_t limit);
std::optional<std::wstring> valueTextWithin(lua_State* L, int index, size_t limit);
// "text too large for the editor: N characters, the limit is L".
std::string tooLargeText(size_t units, size_t limit);
