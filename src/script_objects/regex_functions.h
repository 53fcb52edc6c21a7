// string.preg_find and string.preg_replace: Perl-style patterns for scripts,
// on the bytes of Lua strings as they are. Scripts in UTF-8 match characters
// (PCRE_UTF8, the subject must be well-formed UTF-8); positions and lengths
// stay byte offsets, as Lua's own string functions count.
#pragma once
#include "lua.h"
#include "search/regex_match.h"

// Stores preg_find and preg_replace into the string library's table.
void registerRegexFunctions(lua_State* L);
// Compiles the pattern argument at index: /pattern/options with a delimiter
// byte of its own choosing, or a bare pattern. Raises the argument errors
// "missing end delimiter", "invalid pattern options" and
// "syntax error in regular expression".
SharedPattern compilePatternArgument(lua_State* L, int index);
// preg_find(subject, pattern [, init [, positions]]): the match and its
// groups. Both functions raise "regular expression too complex for this
// subject" when the matcher gives up (MatchWatch: about a second for the
// call), and the script's interruption when the user stops it meanwhile.
int preg_find(lua_State* L);
// preg_replace(subject, pattern, template or function): the new string and
// the number of replacements.
int preg_replace(lua_State* L);
