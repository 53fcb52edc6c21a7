/*
 * Converts text both ways between Lua strings in the script encoding and UTF-16. Outgoing text
 * goes through scriptBytes and is pushed as a string or as nil. Incoming arguments are
 * type-checked by Lua, searched for NUL bytes and then converted by wideFromScript; a NUL raises
 * an error for plain text but gives no value for a path. The variants with a limit measure a long
 * text first, so an oversized one raises before its wide copy is built.
 */
#include "script/script_text.h"

#include <windows.h>

#include <cstring>
#include <cwchar>

#include "document/document_state.h"
#include "document/text_conversion.h"
#include "lauxlib.h"
#include "resources/messages.h"
#include "script/memory_reserve.h"

// Read afresh at each conversion, so a changed setting also applies to strings a script already
// holds.
unsigned scriptCodePage() { return documentState.scriptEncoding == CP_UTF8 ? CP_UTF8 : CP_ACP; }

bool scriptsUseUtf8() { return scriptCodePage() == CP_UTF8; }

std::optional<std::string> scriptBytes(const wchar_t* units, size_t length) {
  // fromWide takes a length of 0 to mean "up to the terminator".
  if (length == 0) return std::nullopt;
  return fromWide(units, static_cast<int>(length), scriptCodePage());
}

std::wstring wideFromScript(const char* bytes, size_t length) {
  if (length == 0) return {};
  // A failed conversion gives the same empty text as empty input; callers cannot tell the two
  // apart.
  return toWide(bytes, static_cast<int>(length), scriptCodePage()).value_or(std::wstring());
}

size_t wideLengthFromScript(const char* bytes, size_t length) {
  if (length == 0) return 0;
  // With no output buffer the call only counts the units; 0 means failure.
  const int units = MultiByteToWideChar(scriptCodePage(), 0, bytes, static_cast<int>(length), nullptr, 0);
  return units > 0 ? static_cast<size_t>(units) : 0;
}

void pushScriptBytes(lua_State* L, const std::optional<std::string>& bytes) {
  if (bytes)
    lua_pushlstring(L, bytes->data(), bytes->size());
  else
    lua_pushnil(L);
}

void pushScriptText(lua_State* L, const wchar_t* units, size_t length) {
  pushScriptBytes(L, scriptBytes(units, length));
}

void pushScriptText(lua_State* L, const std::wstring& text) { pushScriptText(L, text.data(), text.size()); }

void pushScriptText(lua_State* L, const wchar_t* terminated) {
  // Null becomes length 0, for which scriptBytes returns before it reads the pointer.
  pushScriptText(L, terminated, terminated ? std::wcslen(terminated) : 0);
}

namespace {

bool holdsNul(const char* bytes, size_t length) { return std::memchr(bytes, 0, length) != nullptr; }

// Windows, their texts and the clipboard end a text at its first NUL: the
// rest would be lost without a word.
void refuseNul(lua_State* L, const char* bytes, size_t length) {
  if (holdsNul(bytes, length)) luaL_error(L, "%s", NUL_IN_TEXT);
}

}  // namespace

std::wstring checkWide(lua_State* L, int index) {
  size_t length = 0;
  const char* bytes = luaL_checklstring(L, index, &length);
  refuseNul(L, bytes, length);
  reserveForScriptText(L, length);
  return wideFromScript(bytes, length);
}

std::wstring optWide(lua_State* L, int index, const char* fallback) {
  size_t length = 0;
  const char* bytes = luaL_optlstring(L, index, fallback, &length);
  refuseNul(L, bytes, length);
  reserveForScriptText(L, length);
  return wideFromScript(bytes, length);
}

std::optional<std::wstring> optPath(lua_State* L, int index, const char* fallback) {
  size_t length = 0;
  const char* bytes = luaL_optlstring(L, index, fallback, &length);
  if (holdsNul(bytes, length)) return std::nullopt;
  return wideFromScript(bytes, length);
}

std::optional<std::wstring> checkPath(lua_State* L, int index) {
  luaL_checklstring(L, index, nullptr);
  // The check above has raised for a missing argument, so the null fallback is never used.
  return optPath(L, index, nullptr);
}

std::optional<std::wstring> valueText(lua_State* L, int index) {
  // The largest size_t as limit: no length exceeds it, so nothing is measured or refused.
  return valueTextWithin(L, index, static_cast<size_t>(-1));
}

std::wstring checkWideWithin(lua_State* L, int index, size_t limit) {
  luaL_checklstring(L, index, nullptr);
  // Dereferencing holds because the check lets through just strings and numbers, the kinds
  // lua_isstring accepts.
  return *valueTextWithin(L, index, limit);
}

std::optional<std::wstring> valueTextWithin(lua_State* L, int index, size_t limit) {
  if (!lua_isstring(L, index)) return std::nullopt;
  lua_pushvalue(L, index);  // lua_tolstring turns a number into a string in place
  size_t length = 0;
  // The bytes belong to the copy on the stack, which therefore stays there until the conversion is
  // done.
  const char* bytes = lua_tolstring(L, -1, &length);
  refuseNul(L, bytes, length);
  // No text has more units than bytes: only a long one needs measuring.
  if (length > limit) {
    // With limit 10, six two-byte UTF-8 letters are 12 bytes but 6 units, and pass.
    const size_t units = wideLengthFromScript(bytes, length);
    if (units > limit) luaL_error(L, "%s", tooLargeText(units, limit).c_str());
  }
  reserveForScriptText(L, length);
  std::wstring text = wideFromScript(bytes, length);
  lua_pop(L, 1);
  return text;
}

namespace {

// 67108864 as "67,108,864".
std::string groupedDigits(size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: for 67108864, at i = 2 (6
    // left) and i = 5 (3 left). Without i > 0, 123456 would start with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string tooLargeText(size_t units, size_t limit) {
  return textTooLargeError(groupedDigits(units), groupedDigits(limit));
}
