// The replace loop against a plain reference that rebuilds the whole text for
// every replacement, on random texts, patterns and templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "search/regex_match.h"
#include "search/replace_loop.h"
#include "search/text_regex.h"

namespace {

// $0..$9 expanded one digit at a time over the whole text built so far.
std::string referenceExpand(const std::string& subject, const int* vector, int pairs,
                            const std::string& replacementTemplate) {
  std::string text = replacementTemplate;
  for (int digit = 0; digit <= 9; ++digit) {
    if (digit > 0 && digit >= pairs) break;
    size_t i = 0;
    while (i + 1 < text.size()) {
      if (text[i] != '$' || text[i + 1] != '0' + digit) {
        ++i;
      } else if (i > 0 && text[i - 1] == '\\') {
        text = text.substr(0, i - 1) + text.substr(i);
        i += 1;
      } else {
        std::string group;
        if (vector[2 * digit] >= 0)
          group = subject.substr(vector[2 * digit], vector[2 * digit + 1] - vector[2 * digit]);
        text = text.substr(0, i) + group + text.substr(i + 2);
        i += group.size();
      }
    }
  }
  return text;
}

// Matches found in the original subject; after a replaced match the search
// resumes at its end, after an empty one a character later (CR LF is one),
// after a kept one a byte after its start.
std::string referenceReplace(const pcre* compiled, const std::string& subject,
                             const std::string& replacementTemplate, bool keepOddStarts,
                             int& count) {
  std::string work = subject;
  int shift = 0, next = 0;
  count = 0;
  const int length = static_cast<int>(subject.size());
  while (next <= length) {
    int vector[60];
    int pairs = pcre_exec(compiled, nullptr, subject.c_str(), length, next, PCRE_NEWLINE_CRLF,
                          vector, 60);
    if (pairs < 0) break;
    int start = vector[0], end = vector[1];
    if (keepOddStarts && start % 2 == 1) {
      next = start + 1;
      continue;
    }
    std::string replacement = referenceExpand(subject, vector, pairs, replacementTemplate);
    work = work.substr(0, start + shift) + replacement + work.substr(end + shift);
    shift += static_cast<int>(replacement.size()) - (end - start);
    ++count;
    if (end > start)
      next = end;
    else if (subject.compare(end, 2, "\r\n") == 0)
      next = end + 2;
    else
      next = end + 1;
  }
  return work;
}

TEST(ReplaceLoopDifferential, MatchesTheReferenceOnRandomInput) {
  const char* patterns[] = {"a",     "a*",       "x*",     "b+",      "(a)(b)?", "^",
                            "$",     "^a",       "\\r\\n", ".",       "(?=b)",   "a|",
                            "\\b",   "(a|b)(c)", "[^a]",   "(?<=a)",  "$\\r?",   "(\\w)(\\w)",
                            "\\s*",  "c|$",      "(a)|(b)", "a{2}",   "\\$",     "(.)\\1"};
  const char* templatePieces[] = {"", "x", "$0", "$1", "$2", "\\", "$", "\\$1", "$9", "--"};
  // "#" stands for a character outside the ANSI code page in the UTF-16 run
  // below: to the matcher both are a byte no pattern here names.
  const char* textPieces[] = {"a", "b", "c", " ", "\r\n", "$1", "\\", "\n", "\r", "ab", "#"};
  std::mt19937 random(20240611);
  auto pick = [&random](int n) { return static_cast<int>(random() % n); };
  int replaced = 0;
  for (int round = 0; round < 3000; ++round) {
    const char* pattern = patterns[pick(std::size(patterns))];
    std::string subject, replacementTemplate;
    for (int i = pick(16); i > 0; --i) subject += textPieces[pick(std::size(textPieces))];
    for (int i = pick(4); i > 0; --i)
      replacementTemplate += templatePieces[pick(std::size(templatePieces))];
    const bool keepOddStarts = pick(4) == 0;
    const bool caseless = pick(2) == 0;

    SharedPattern compiled = compileEditorPattern(pattern, !caseless);
    ASSERT_TRUE(compiled) << pattern;
    int expectedCount = 0, count = -1;
    // The reference runs PCRE's interpreter (a line-break option at matching
    // rules out machine code); the replace loop runs the machine code.
    const std::string expected = referenceReplace(compiled->code.get(), subject,
                                                  replacementTemplate, keepOddStarts, expectedCount);
    const ByteProducer producer = [&](std::string_view text, const RegexMatch& match) {
      if (keepOddStarts && match.start() % 2 == 1) return std::optional<std::string>();
      return std::optional<std::string>(expandTemplate(text, match, replacementTemplate));
    };
    const std::string result = runReplaceLoop(compiled.get(), subject, 0, producer, &count).value();
    ASSERT_EQ(result, expected) << "pattern " << pattern << " template " << replacementTemplate
                                << " subject " << testing::PrintToString(subject);
    ASSERT_EQ(count, expectedCount) << pattern;
    replaced += count;

    // The UTF-16 path gives the same, widened, with a Greek letter for "#".
    auto widened = [](const std::string& bytes) {
      std::wstring units(bytes.begin(), bytes.end());
      std::replace(units.begin(), units.end(), L'#', L'\u03B1');
      return units;
    };
    if (!keepOddStarts) {
      const std::wstring wide = widened(subject);
      std::expected<std::wstring, RegexFailure> wideResult = regexReplaceAll(
          std::wstring(pattern, pattern + strlen(pattern)),
          std::wstring(replacementTemplate.begin(), replacementTemplate.end()), wide, !caseless);
      ASSERT_TRUE(wideResult.has_value());
      ASSERT_EQ(*wideResult, widened(expected)) << pattern;
    }
  }
  EXPECT_GT(replaced, 3000);  // the random cases really replace things
}

}  // namespace
