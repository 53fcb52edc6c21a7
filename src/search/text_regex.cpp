#include "search/text_regex.h"

#include <algorithm>

#include "search/matcher_text.h"
#include "search/replace_loop.h"

namespace {

// Find previous looks back from the caret over this much text first.
constexpr int FIRST_BACKWARD_BLOCK = 4096;

SharedPattern compileForText(std::wstring_view pattern, bool caseSensitive, MatchEngine engine,
                             int extraOptions = 0) {
  return compileEditorPattern(toMatcherPattern(pattern).c_str(), caseSensitive, engine,
                              extraOptions);
}

}  // namespace

int regexFind(std::wstring_view pattern, std::wstring_view text, int from, bool caseSensitive,
              int* outStart, int* outEnd, MatchEngine engine) {
  SharedPattern compiled = compileForText(pattern, caseSensitive, engine);
  if (!compiled) return REGEX_BAD_PATTERN;
  if (text.empty()) return REGEX_NO_MATCH;
  const RegexMatch match = regexExecute(compiled.get(), toMatcherBytes(text), from);
  if (match.gaveUp()) return REGEX_TOO_COMPLEX;
  // A result of 0 (more groups than the vector holds) counts as no match.
  if (match.result <= 0) return REGEX_NO_MATCH;
  if (outStart) *outStart = match.start();
  if (outEnd) *outEnd = match.end();
  return match.start();
}

// Find next meets a match at every position where one starts, so the match
// it meets last before `before` is the one at the highest such position. It
// is looked for backwards in blocks that double, so a match near the caret
// costs little: one search says whether a block holds a match start at all,
// and only a block that does is tried position by position from its end,
// anchored. Stepping forwards from the text start instead would make a whole
// match at every position met, which for ".*" is the rest of the text each time.
std::expected<std::optional<TextMatch>, RegexFailure> regexFindBefore(
    std::wstring_view pattern, std::wstring_view text, int before, bool caseSensitive,
    MatchEngine engine) {
  SharedPattern compiled = compileForText(pattern, caseSensitive, engine);
  if (!compiled) return std::unexpected(RegexFailure::BAD_PATTERN);
  SharedPattern anchored = compileForText(pattern, caseSensitive, engine, PCRE_ANCHORED);
  if (text.empty() || !anchored) return std::nullopt;
  const std::string bytes = toMatcherBytes(text);
  MatchWatch watch;  // one time for the whole search, both matchers together
  SubjectMatcher anywhere(compiled.get(), bytes, &watch), atStart(anchored.get(), bytes, &watch);
  int end = std::min<int>(before, static_cast<int>(text.size()) + 1);
  for (int size = FIRST_BACKWARD_BLOCK; end > 0; size *= 2) {
    const int start = std::max(0, end - size);
    const RegexMatch first = anywhere.find(start);
    if (first.gaveUp()) return std::unexpected(first.failure());
    if (first.result > 0 && first.start() < end) {
      for (int at = end - 1; at > first.start(); --at) {
        const RegexMatch match = atStart.find(at);
        if (match.gaveUp()) return std::unexpected(match.failure());
        if (match.result > 0) return TextMatch{match.start(), match.end()};
      }
      return TextMatch{first.start(), first.end()};
    }
    end = start;
  }
  return std::nullopt;
}

std::expected<std::wstring, RegexFailure> regexReplaceAll(
    std::wstring_view pattern, std::wstring_view replacementTemplate, std::wstring_view text,
    bool caseSensitive, int* countOut, MatchEngine engine) {
  SharedPattern compiled = compileForText(pattern, caseSensitive, engine);
  if (!compiled) return std::unexpected(RegexFailure::BAD_PATTERN);
  const WideProducer expand = [replacementTemplate](std::wstring_view subject,
                                                    const RegexMatch& match) {
    return std::optional<std::wstring>(expandTemplate(subject, match, replacementTemplate));
  };
  return runReplaceLoop(compiled.get(), toMatcherBytes(text), text, 0, expand, countOut);
}

bool isValidRegex(std::wstring_view pattern) {
  // Only its syntax counts: no machine code is made for it.
  return compilePattern(toMatcherPattern(pattern).c_str(), 0, MatchEngine::INTERPRETER) != nullptr;
}
