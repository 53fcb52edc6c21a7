#include "script_objects/regex_functions.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "document/utf8_sequences.h"
#include "lauxlib.h"
#include "script/script_activity.h"
#include "script/script_lock.h"
#include "script/script_text.h"
#include "script_objects/object_helpers.h"
#include "search/replace_loop.h"
#include "resources/messages.h"

namespace {

bool isDelimiter(unsigned char c) {
  return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x7B && c <= 0x7F);
}

char closingDelimiter(char opening) {
  switch (opening) {
    case '(': return ')';
    case '<': return '>';
    case '{': return '}';
  }
  return opening;
}

int optionOfLetter(char letter) {
  switch (letter) {
    case 'i': return PCRE_CASELESS;
    case 'm': return PCRE_MULTILINE;
    case 's': return PCRE_DOTALL;
    case 'a': return PCRE_ANCHORED;
    case 'd': return PCRE_DOLLAR_ENDONLY;
    case 'u': return PCRE_UNGREEDY;
  }
  return 0;
}

// Pushes the bytes of pair k, or for an empty pair (or a group that took no
// part) its 1-based position, 0 for the latter, when asked to. +1.
void pushPair(lua_State* L, std::string_view subject, const RegexMatch& match, int k,
              bool emptyAsPosition) {
  const int start = match.vector[2 * k], end = match.vector[2 * k + 1];
  if (end - start > 0)
    lua_pushlstring(L, subject.data() + start, end - start);
  else if (emptyAsPosition)
    lua_pushinteger(L, start + 1);
  else
    lua_pushliteral(L, "");
}

// The error a script meets when the matcher gives up on its subject.
constexpr char TOO_COMPLEX[] = "regular expression too complex for this subject";

// The byte offset where preg_find's init (1-based, negative from the end) starts.
int startOffset(lua_Integer init, size_t length) {
  if (init > 0) return static_cast<int>(init - 1);
  if (init < 0) return static_cast<int>(static_cast<lua_Integer>(length) + init);
  return 0;
}

// Whether the user has asked to stop this thread's script. Asked while a
// match runs, where the script's own hook cannot run; the UI thread takes in
// the keys meanwhile, as the hook would, so that the watcher sees them.
bool scriptStopRequested() {
  if (scriptLock().onUiThread()) takeInKeyboardInput();
  return scriptInterrupted();
}

// Raises the error that the matcher's failure means for the script.
int raiseMatchFailure(lua_State* L, RegexFailure failure) {
  if (failure == RegexFailure::STOPPED) return raiseInterruption(L);
  return luaL_error(L, TOO_COMPLEX);
}

// The subject at argument 1. Matching characters needs well-formed UTF-8.
std::string_view checkSubject(lua_State* L) {
  size_t length = 0;
  const char* subject = luaL_checklstring(L, 1, &length);
  const std::string_view text(subject, length);
  if (scriptsUseUtf8() && !isWellFormedUtf8(text)) luaL_argerror(L, 1, NOT_VALID_UTF8);
  return text;
}

}  // namespace

SharedPattern compilePatternArgument(lua_State* L, int index) {
  const std::string_view argument(luaL_checkstring(L, index));  // up to the first NUL
  std::string pattern(argument);
  // The pattern is read with any line break; matching takes only CR LF
  // (compilePattern). Scripts in UTF-8 match characters; positions stay
  // byte offsets.
  int options = PCRE_NEWLINE_ANY | (scriptsUseUtf8() ? PCRE_UTF8 : 0);
  if (!argument.empty() && isDelimiter(static_cast<unsigned char>(argument[0]))) {
    const size_t end = argument.rfind(closingDelimiter(argument[0]));
    if (end == std::string_view::npos || end == 0) luaL_argerror(L, index, PATTERN_WITHOUT_END);
    pattern = argument.substr(1, end - 1);
    for (char letter : argument.substr(end + 1)) {
      const int option = optionOfLetter(letter);
      if (!option) luaL_argerror(L, index, INVALID_PATTERN_OPTIONS);
      options |= option;
    }
  }
  SharedPattern compiled = compilePattern(pattern.c_str(), options);
  if (!compiled) luaL_argerror(L, index, PATTERN_SYNTAX_ERROR);
  return compiled;
}

int preg_find(lua_State* L) {
  const std::string_view text = checkSubject(L);
  const SharedPattern pattern = compilePatternArgument(L, 2);
  const int start = startOffset(luaL_optinteger(L, 3, 1), text.size());
  const bool positions = lua_isboolean(L, 4) && lua_toboolean(L, 4);
  MatchWatch watch(scriptStopRequested);
  const RegexMatch match = regexExecute(pattern.get(), text, start, &watch);
  if (match.gaveUp()) return raiseMatchFailure(L, match.failure());
  if (match.result <= 0) return 0;
  // The arguments stay on the stack below the results: they keep the subject
  // alive while its bytes are copied.
  luaL_checkstack(L, match.result, "too many groups");
  for (int k = 0; k < match.result; ++k) pushPair(L, text, match, k, positions);
  return match.result;
}

int preg_replace(lua_State* L) {
  const std::string_view text = checkSubject(L);
  const SharedPattern pattern = compilePatternArgument(L, 2);
  int count = 0;
  MatchWatch watch(scriptStopRequested);
  std::expected<std::string, RegexFailure> result;
  if (lua_isstring(L, 3)) {
    size_t templateLength = 0;
    const char* replacement = luaL_checklstring(L, 3, &templateLength);
    const std::string_view replacementTemplate(replacement, templateLength);
    result = runReplaceLoop(
        pattern.get(), text, 0,
        [&](std::string_view current, const RegexMatch& match) -> std::optional<std::string> {
          return expandTemplate(current, match, replacementTemplate);
        },
        &count, &watch);
  } else if (lua_isfunction(L, 3)) {
    // An error in the function unwinds through the loop: every buffer here
    // is an object that releases itself.
    result = runReplaceLoop(
        pattern.get(), text, 0,
        [&](std::string_view current, const RegexMatch& match) -> std::optional<std::string> {
          lua_settop(L, 3);
          lua_pushvalue(L, 3);
          const int pairs = match.result > 0 ? match.result : 1;
          luaL_checkstack(L, pairs, "too many groups");
          for (int k = 0; k < pairs; ++k) pushPair(L, current, match, k, true);
          lua_call(L, pairs, 1);
          if (lua_isnil(L, -1)) return std::nullopt;
          size_t size = 0;
          const char* bytes = luaL_checklstring(L, -1, &size);
          return std::string(bytes, size);
        },
        &count, &watch);
  } else {
    return luaL_typerror(L, 3, "string or function");
  }
  if (!result) return raiseMatchFailure(L, result.error());
  lua_pushlstring(L, result->data(), result->size());
  lua_pushinteger(L, count);
  return 2;
}

namespace {

const luaL_Reg STRING_FUNCTIONS[] = {
    {"preg_find", preg_find}, {"preg_replace", preg_replace}, {nullptr, nullptr}};

}  // namespace

void registerRegexFunctions(lua_State* L) { registerLibraryFunctions(L, "string", STRING_FUNCTIONS); }
