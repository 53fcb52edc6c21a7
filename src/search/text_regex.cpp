#include "search/text_regex.h"

#include "search/matcher_text.h"
#include "search/replace_loop.h"

namespace {

SharedPattern compileForText(std::wstring_view pattern, bool caseSensitive, MatchEngine engine) {
  return compileEditorPattern(toMatcherPattern(pattern).c_str(), caseSensitive, engine);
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

std::expected<std::optional<TextMatch>, RegexFailure> regexFindBefore(
    std::wstring_view pattern, std::wstring_view text, int before, bool caseSensitive,
    MatchEngine engine) {
  SharedPattern compiled = compileForText(pattern, caseSensitive, engine);
  if (!compiled) return std::unexpected(RegexFailure::badPattern);
  if (text.empty()) return std::nullopt;
  const std::string bytes = toMatcherBytes(text);
  SubjectMatcher matcher(compiled.get(), bytes);
  std::optional<TextMatch> best;
  for (int from = 0;;) {
    const RegexMatch match = matcher.find(from);
    if (match.gaveUp()) return std::unexpected(RegexFailure::tooComplex);
    if (match.result <= 0 || match.start() >= before) break;
    best = TextMatch{match.start(), match.end()};
    from = match.start() + 1;
  }
  return best;
}

std::expected<std::wstring, RegexFailure> regexReplaceAll(
    std::wstring_view pattern, std::wstring_view replacementTemplate, std::wstring_view text,
    bool caseSensitive, int* countOut, MatchEngine engine) {
  SharedPattern compiled = compileForText(pattern, caseSensitive, engine);
  if (!compiled) return std::unexpected(RegexFailure::badPattern);
  const WideProducer expand = [replacementTemplate](std::wstring_view subject,
                                                    const RegexMatch& match) {
    return std::optional<std::wstring>(expandTemplate(subject, match, replacementTemplate));
  };
  return runReplaceLoop(compiled.get(), toMatcherBytes(text), text, 0, expand, countOut);
}

bool isValidRegex(std::wstring_view pattern) {
  // Only its syntax counts: no machine code is made for it.
  return compilePattern(toMatcherPattern(pattern).c_str(), 0, MatchEngine::interpreter) != nullptr;
}
