// Regular-expression search and replace on UTF-16 text, with the editor's
// compile options (multi-line, dot matches all, CR LF line ends).
#pragma once
#include <optional>
#include <string>
#include <string_view>

constexpr int REGEX_NO_MATCH = -1;
constexpr int REGEX_BAD_PATTERN = -2;

struct TextMatch {
  int start = 0;
  int end = 0;
};

// The first match starting at or after from: its start (>= 0), REGEX_NO_MATCH,
// or REGEX_BAD_PATTERN. An empty text gives no match.
int regexFind(std::wstring_view pattern, std::wstring_view text, int from, bool caseSensitive,
              int* outStart = nullptr, int* outEnd = nullptr);
// The last match that starts before `before`, as Find next would meet it
// stepping from the text start one character past each match start.
std::optional<TextMatch> regexFindBefore(std::wstring_view pattern, std::wstring_view text,
                                         int before, bool caseSensitive);
// Every match replaced by the expanded template; no value when the pattern
// does not compile. Characters outside the matches stay exactly as they were.
std::optional<std::wstring> regexReplaceAll(std::wstring_view pattern,
                                            std::wstring_view replacementTemplate,
                                            std::wstring_view text, bool caseSensitive,
                                            int* countOut = nullptr);
// Whether the search dialog accepts the pattern (compiled without options).
bool isValidRegex(std::wstring_view pattern);
