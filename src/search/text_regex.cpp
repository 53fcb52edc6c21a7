#include "search/text_regex.h"

#include "search/matcher_text.h"
#include "search/regex_match.h"
#include "search/replace_loop.h"

namespace {

CompiledPattern compileForText(std::wstring_view pattern, bool caseSensitive) {
  return compileEditorPattern(toMatcherPattern(pattern).c_str(), caseSensitive);
}

}  // namespace

int regexFind(std::wstring_view pattern, std::wstring_view text, int from, bool caseSensitive,
              int* outStart, int* outEnd) {
  CompiledPattern compiled = compileForText(pattern, caseSensitive);
  if (!compiled) return REGEX_BAD_PATTERN;
  if (text.empty()) return REGEX_NO_MATCH;
  const RegexMatch match = regexExecute(compiled.get(), toMatcherBytes(text), from);
  // A result of 0 (more groups than the vector holds) counts as no match.
  if (match.result <= 0) return REGEX_NO_MATCH;
  if (outStart) *outStart = match.start();
  if (outEnd) *outEnd = match.end();
  return match.start();
}

std::optional<TextMatch> regexFindBefore(std::wstring_view pattern, std::wstring_view text,
                                         int before, bool caseSensitive) {
  CompiledPattern compiled = compileForText(pattern, caseSensitive);
  if (!compiled || text.empty()) return std::nullopt;
  const std::string bytes = toMatcherBytes(text);
  std::optional<TextMatch> best;
  for (int from = 0;;) {
    const RegexMatch match = regexExecute(compiled.get(), bytes, from);
    if (match.result <= 0 || match.start() >= before) break;
    best = TextMatch{match.start(), match.end()};
    from = match.start() + 1;
  }
  return best;
}

std::optional<std::wstring> regexReplaceAll(std::wstring_view pattern,
                                            std::wstring_view replacementTemplate,
                                            std::wstring_view text, bool caseSensitive,
                                            int* countOut) {
  CompiledPattern compiled = compileForText(pattern, caseSensitive);
  if (!compiled) return std::nullopt;
  const WideProducer expand = [replacementTemplate](std::wstring_view subject,
                                                    const RegexMatch& match) {
    return std::optional<std::wstring>(expandTemplate(subject, match, replacementTemplate));
  };
  return runReplaceLoop(compiled.get(), toMatcherBytes(text), text, 0, expand, countOut);
}

bool isValidRegex(std::wstring_view pattern) {
  return compilePattern(toMatcherPattern(pattern).c_str(), 0) != nullptr;
}
