// How the regular-expression matcher sees UTF-16 text: in the ANSI code page,
// exactly one byte per UTF-16 unit, so match offsets are document positions
// and characters the code page lacks survive untouched in the results.
#pragma once
#include <string>
#include <string_view>

// Units without a one-byte form in the ANSI code page (other scripts, the
// halves of a surrogate pair, the double-byte characters of a multi-byte code
// page) all appear as this byte.
constexpr char MATCHER_STAND_IN = '\x1A';

// The subject: one byte per unit.
std::string toMatcherBytes(std::wstring_view text);
// A pattern: as the subject, except that a unit without a one-byte form
// becomes a NUL escape, which no subject byte matches; such a pattern finds
// nothing rather than some other character.
std::string toMatcherPattern(std::wstring_view pattern);
