// Regular-expression search and replace on UTF-16 text, with the editor's
// compile options (multi-line, dot matches all, CR LF line ends).
#pragma once
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "search/regex_match.h"

constexpr int REGEX_NO_MATCH = -1;
constexpr int REGEX_BAD_PATTERN = -2;
constexpr int REGEX_TOO_COMPLEX = -3;

struct TextMatch {
  int start = 0;
  int end = 0;
};

// The first match starting at or after from: its start (>= 0), REGEX_NO_MATCH,
// REGEX_BAD_PATTERN or REGEX_TOO_COMPLEX (the matcher gave up). An empty
// text gives no match.
int regexFind(std::wstring_view pattern, std::wstring_view text, int from, bool caseSensitive,
              int* outStart = nullptr, int* outEnd = nullptr,
              MatchEngine engine = MatchEngine::FASTEST);
// The last match that starts before `before`, as Find next would meet it
// stepping from the text start one character past each match start.
std::expected<std::optional<TextMatch>, RegexFailure> regexFindBefore(
    std::wstring_view pattern, std::wstring_view text, int before, bool caseSensitive,
    MatchEngine engine = MatchEngine::FASTEST);
// Every match replaced by the expanded template. Characters outside the
// matches stay exactly as they were.
std::expected<std::wstring, RegexFailure> regexReplaceAll(
    std::wstring_view pattern, std::wstring_view replacementTemplate, std::wstring_view text,
    bool caseSensitive, int* countOut = nullptr, MatchEngine engine = MatchEngine::FASTEST);
// Whether the search dialog accepts the pattern (compiled without options).
bool isValidRegex(std::wstring_view pattern);
