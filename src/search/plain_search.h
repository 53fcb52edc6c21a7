// Plain-text search and replace on UTF-16 text.
#pragma once
#include <string>
#include <string_view>

// Index of the first occurrence of pattern starting at or after from, or -1.
// An empty pattern never matches. Without caseSensitive only A-Z and a-z fold.
int findPlain(std::wstring_view text, std::wstring_view pattern, int from, bool caseSensitive);
// Index of the last occurrence that starts before `before`, or -1.
int findPlainBefore(std::wstring_view text, std::wstring_view pattern, int before,
                    bool caseSensitive);
// Every occurrence replaced, left to right, without overlaps; always a copy.
std::wstring replaceAllPlain(std::wstring_view pattern, std::wstring_view replacement,
                             std::wstring_view text, bool caseSensitive);
