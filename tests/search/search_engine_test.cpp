// The match engine: plain and regular-expression search and replace.
#include <gtest/gtest.h>

#include <random>
#include <windows.h>

#include "search/matcher_text.h"
#include "search/plain_search.h"
#include "search/regex_match.h"
#include "search/replace_loop.h"
#include "search/text_regex.h"

namespace {

struct PlainFindCase {
  const wchar_t* text;
  const wchar_t* pattern;
  int from;
  bool caseSensitive;
  int expected;
};

// Long texts are scanned many units at a time, forwards and backwards;
// wherever a match lies, the result must be the one of a scan a unit at a
// time. "@" and "`" differ from
// "A" and "a" only in the lower-case bit, which must not make them letters.
TEST(PlainSearch, AgreesWithAScanOneUnitAtATime) {
  const wchar_t alphabet[] = {L'a', L'A', L'b', L'@', L'`', L'\xE9', L'\xC9', L'\x8061'};
  auto fold = [](wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? static_cast<wchar_t>(unit + 32) : unit; };
  std::mt19937 random(3);
  for (int round = 0; round < 20000; ++round) {
    std::wstring text(random() % 40, L'a'), pattern(1 + random() % 3, L'a');
    for (wchar_t& unit : text) unit = alphabet[random() % std::size(alphabet)];
    for (wchar_t& unit : pattern) unit = alphabet[random() % std::size(alphabet)];
    const bool caseSensitive = random() % 2;
    const int from = static_cast<int>(random() % (text.size() + 1));
    auto occursAt = [&](size_t at) {
      bool same = at + pattern.size() <= text.size();
      for (size_t i = 0; same && i < pattern.size(); ++i)
        same = caseSensitive ? text[at + i] == pattern[i] : fold(text[at + i]) == fold(pattern[i]);
      return same;
    };
    int expected = -1, expectedBefore = -1;
    for (size_t at = from; expected < 0 && at < text.size(); ++at)
      if (occursAt(at)) expected = static_cast<int>(at);
    for (size_t at = from; expectedBefore < 0 && at-- > 0;)
      if (occursAt(at)) expectedBefore = static_cast<int>(at);
    ASSERT_EQ(findPlain(text, pattern, from, caseSensitive), expected) << round;
    ASSERT_EQ(findPlainBefore(text, pattern, from, caseSensitive), expectedBefore) << round;
  }
}

TEST(PlainSearch, FindsTheFirstOccurrenceFromAnIndex) {
  const PlainFindCase cases[] = {
      {L"aab", L"ab", 0, true, 1},
      {L"baaa", L"aa", 0, true, 1},
      {L"baaa", L"aa", 2, true, 2},
      {L"baaa", L"aa", 3, true, -1},
      {L"abc", L"", 0, true, -1},           // an empty pattern never matches
      {L"abc", L"c", 3, true, -1},
      {L"abc", L"c", 4, true, -1},          // beyond the text
      {L"ab", L"abc", 0, true, -1},
      {L"say HELLO", L"hello", 0, false, 4},
      {L"say HELLO", L"hello", 0, true, -1},
      {L"\u00C9t\u00E9", L"\u00E9t\u00E9", 0, false, -1},  // only A-Z folds
      {L"x[y", L"[", 0, false, 1},           // [ is not a folded letter
  };
  for (const PlainFindCase& c : cases)
    EXPECT_EQ(findPlain(c.text, c.pattern, c.from, c.caseSensitive), c.expected)
        << "pattern '" << testing::PrintToString(std::wstring(c.pattern)) << "' in "
        << testing::PrintToString(std::wstring(c.text)) << " from " << c.from;
}

TEST(PlainSearch, FindsTheLastOccurrenceStartingBeforeAnIndex) {
  EXPECT_EQ(findPlainBefore(L"abcabc", L"bc", 6, true), 4);
  EXPECT_EQ(findPlainBefore(L"abcabc", L"bc", 4, true), 1);
  EXPECT_EQ(findPlainBefore(L"abcabc", L"bc", 5, true), 4);  // may reach past the index
  EXPECT_EQ(findPlainBefore(L"abcabc", L"bc", 1, true), -1);
  EXPECT_EQ(findPlainBefore(L"aaa", L"aa", 3, true), 1);
  EXPECT_EQ(findPlainBefore(L"ABC", L"b", 3, false), 1);
  EXPECT_EQ(findPlainBefore(L"abc", L"", 3, true), -1);
}

struct ReplaceCase {
  const wchar_t* pattern;
  const wchar_t* replacement;
  const wchar_t* text;
  bool caseSensitive;
  const wchar_t* expected;
};

TEST(PlainSearch, ReplacesEveryOccurrenceWithoutOverlaps) {
  const ReplaceCase cases[] = {
      {L"aa", L"a", L"aaaa", true, L"aa"},
      {L"a", L"aa", L"aaa", true, L"aaaaaa"},
      {L"xyz", L"", L"xyzxyz", true, L""},
      {L"a", L"b", L"aa", true, L"bb"},
      {L"\t", L"    ", L"\t\tx", true, L"        x"},  // tabs to spaces: every tab goes
      {L"q", L"z", L"abc", true, L"abc"},
      {L"", L"z", L"abc", true, L"abc"},
      {L"AB", L"-", L"abAbaB", false, L"---"},
      {L"AB", L"-", L"abAbaB", true, L"abAbaB"},
  };
  for (const ReplaceCase& c : cases)
    EXPECT_EQ(replaceAllPlain(c.pattern, c.replacement, c.text, c.caseSensitive), c.expected)
        << testing::PrintToString(std::wstring(c.pattern)) << " in "
        << testing::PrintToString(std::wstring(c.text));
}

TEST(RegexReplace, FollowsTheTemplateAndReplacesEveryMatch) {
  const ReplaceCase cases[] = {
      {L"b+", L"[$0]", L"abbc", true, L"a[bb]c"},
      {L"(\\w)(\\w)", L"$2$1", L"ab cd", true, L"ba dc"},
      {L"(\\w)(\\w)", L"$2$1", L"abcd", true, L"badc"},
      {L"x", L"\\$0", L"axb", true, L"a$0b"},
      {L"x", L"$5", L"axb", true, L"a$5b"},
      {L"x", L"$1", L"axb", true, L"a$1b"},        // no groups: $1 stays
      {L"x", L"\\$1", L"axb", true, L"a\\$1b"},    // and so does its backslash
      {L"(x)", L"$12", L"axb", true, L"ax2b"},     // references are one digit
      {L"x", L"$$0 $a \\n \\\\", L"x", true, L"$x $a \\n \\\\"},
      {L"(q)?x", L"<$1>", L"x", true, L"<$1>"},    // an unset last group is not reported
      {L"(q)?(x)", L"<$1$2>", L"x", true, L"<x>"},  // an unset group in between gives nothing
      {L"(a)(b)", L"$0$1", L"ab", true, L"aba"},
      // Text put in for $0 is scanned again by the pass for $1.
      {L"(.)\\$1", L"$0", L"a$1", true, L"aa"},
      {L"a", L"b", L"aa", true, L"bb"},
      {L".", L"", L"abc", true, L""},
      {L"x*", L"-", L"abc", true, L"-a-b-c-"},
      {L"x*", L"-", L"axxb", true, L"-a--b-"},
      {L"^", L"\t", L"one\r\ntwo\r\nthree", true, L"\tone\r\n\ttwo\r\n\tthree"},
      {L"^", L"\t", L"one\r\n", true, L"\tone\r\n"},  // not after a final line break
      {L"^\t", L"", L"\t\tx\r\n\ty\r\nz", true, L"\tx\r\ny\r\nz"},
      {L"$", L";", L"ab\r\ncd", true, L"ab;\r\ncd;"},
      {L"x*", L"-", L"ab\r\ncd", true, L"-a-b-\r\n-c-d-"},
      {L"hello", L"bye", L"Hello HELLO", false, L"bye bye"},
      {L"hello", L"bye", L"Hello HELLO hello", true, L"Hello HELLO bye"},
      {L"q", L"z", L"abc", true, L"abc"},
  };
  for (const ReplaceCase& c : cases) {
    std::expected<std::wstring, RegexFailure> result =
        regexReplaceAll(c.pattern, c.replacement, c.text, c.caseSensitive);
    ASSERT_TRUE(result.has_value()) << testing::PrintToString(std::wstring(c.pattern));
    EXPECT_EQ(*result, c.expected) << testing::PrintToString(std::wstring(c.pattern)) << " by "
                                   << testing::PrintToString(std::wstring(c.replacement))
                                   << " in " << testing::PrintToString(std::wstring(c.text));
  }
}

TEST(RegexReplace, CountsTheReplacements) {
  int count = -1;
  EXPECT_EQ(regexReplaceAll(L"a", L"b", L"aa", true, &count), L"bb");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(regexReplaceAll(L"q", L"b", L"aa", true, &count), L"aa");
  EXPECT_EQ(count, 0);
}

TEST(RegexReplace, InvalidPatternGivesNoResult) {
  EXPECT_FALSE(regexReplaceAll(L"(", L"x", L"abc", true).has_value());
  EXPECT_FALSE(isValidRegex(L"a(b"));
  EXPECT_TRUE(isValidRegex(L""));
  EXPECT_TRUE(isValidRegex(L"a(b)"));
}

TEST(RegexFind, ReportsStartEndAndFailures) {
  int start = -1, end = -1;
  EXPECT_EQ(regexFind(L"b+", L"abbc", 0, true, &start, &end), 1);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(regexFind(L"b+", L"abbc", 2, true, &start, &end), 2);
  EXPECT_EQ(end, 3);
  EXPECT_EQ(regexFind(L"b", L"abc", 2, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"b", L"abc", 4, true), REGEX_NO_MATCH);   // beyond the text
  EXPECT_EQ(regexFind(L"b", L"abc", -1, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"(", L"abc", 0, true), REGEX_BAD_PATTERN);
  EXPECT_EQ(regexFind(L"x*", L"", 0, true), REGEX_NO_MATCH);     // an empty text
  EXPECT_EQ(regexFind(L"", L"abc", 1, true), 1);                 // the empty pattern
  EXPECT_EQ(regexFind(L"B", L"abc", 0, false), 1);
  EXPECT_EQ(regexFind(L"B", L"abc", 0, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"^c", L"ab\r\ncd", 0, true), 4);          // lines end in CR LF
  EXPECT_EQ(regexFind(L"b.c", L"ab\r\nc", 0, true, &start, &end), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"b..c", L"ab\r\nc", 0, true, &start, &end), 1);  // dot takes CR and LF
}

// A leading (*LF) or the like sets a line break for reading the pattern,
// not for matching: lines still end in CR LF alone.
TEST(RegexFind, LinesEndInCrLfWhateverThePatternSets) {
  EXPECT_EQ(regexFind(L"(*LF)a$", L"a\r\nb", 0, true), 0);
  EXPECT_EQ(regexFind(L"(*LF)a$", L"a\nb", 0, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"(*CR)a.b", L"a\rb", 0, true), 0);  // dot matches all anyway
  EXPECT_EQ(regexFind(L"(*ANY)^b", L"a\nb\r\nb", 0, true), 5);
  EXPECT_EQ(regexReplaceAll(L"(*ANYCRLF)^", L">", L"a\nb\r\nc", true), L">a\nb\r\n>c");
  auto before = regexFindBefore(L"(*LF)^b", L"b\nb\r\nbx", 8, true);
  ASSERT_TRUE(before && *before);
  EXPECT_EQ((*before)->start, 5);
}

// Patterns run as machine code unless how they are read or matched needs
// the interpreter's line-break option at matching.
TEST(RegexEngine, OnlyPatternsReadWithAnotherLineBreakRunInTheInterpreter) {
  const struct {
    const char* pattern;
    int newline;
    bool machineCode;
  } cases[] = {
      {"a\r\nb", PCRE_NEWLINE_ANY, true},
      {"(?x)a # c\r\nb", PCRE_NEWLINE_ANY, true},
      {"a\\nb", PCRE_NEWLINE_ANY, true},  // an escape, not a line break
      {"(?x)a # c\nb", PCRE_NEWLINE_ANY, false},
      {"(?x)a # c\rb", PCRE_NEWLINE_ANY, false},
      {"a\x85", PCRE_NEWLINE_ANY, false},
      {"(?x)a # c\nb", PCRE_NEWLINE_CRLF, true},  // read with CR LF as asked
      {"(*LF)a", PCRE_NEWLINE_CRLF, false},
      {"(*CRLF)a", PCRE_NEWLINE_ANY, true},
      {"(*UTF8)a", PCRE_NEWLINE_ANY, true},
  };
  for (const auto& c : cases) {
    SharedPattern compiled = compilePattern(c.pattern, c.newline);
    ASSERT_TRUE(compiled) << c.pattern;
    EXPECT_EQ(compiled->runsAsMachineCode(), c.machineCode) << c.pattern;
  }
}

TEST(RegexFind, TooManyGroupsForTheVectorCountsAsNoMatch) {
  std::wstring pattern;
  for (int i = 0; i < 21; ++i) pattern += L"(a)";
  EXPECT_EQ(regexFind(pattern, std::wstring(21, L'a'), 0, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(pattern.substr(0, 19 * 3), std::wstring(19, L'a'), 0, true), 0);
}

TEST(RegexFind, FindsTheLastMatchBeforeAnIndex) {
  auto before = [](const wchar_t* pattern, const wchar_t* text, int index) {
    std::optional<TextMatch> m = regexFindBefore(pattern, text, index, true).value_or(std::nullopt);
    return m ? std::make_pair(m->start, m->end) : std::make_pair(-1, -1);
  };
  EXPECT_EQ(before(L"aa", L"aaa", 3), std::make_pair(1, 3));
  EXPECT_EQ(before(L"aa", L"aaa", 1), std::make_pair(0, 2));
  EXPECT_EQ(before(L"aa", L"aaa", 0), std::make_pair(-1, -1));
  EXPECT_EQ(before(L"b+", L"abbcb", 5), std::make_pair(4, 5));
  EXPECT_EQ(before(L"b+", L"abbcb", 3), std::make_pair(2, 3));  // stepping one past each start
  EXPECT_EQ(before(L"(", L"abc", 3), std::make_pair(-1, -1));
}

// Find previous gives what Find next meets last before the index, stepping
// from the text start one past each match start; checked against that walk
// on random texts, with blocks of text longer than the first one looked at.
TEST(RegexFind, TheLastMatchBeforeAnIndexIsWhatFindNextMeetsLast) {
  const wchar_t* patterns[] = {L"ab", L"a+", L"b*", L"(a|ba)+c", L"a.*b", L"^a", L"b$", L"(?<=a)b",
                               L"a(?=\\r\\n)", L"", L"c.{0,3}"};
  std::mt19937 random(7);
  const wchar_t alphabet[] = L"abc\r\n";
  for (int round = 0; round < 300; ++round) {
    const size_t length = round % 10 == 0 ? 9000 + random() % 3000 : random() % 60;
    std::wstring text(length, L'a');
    for (wchar_t& unit : text) unit = alphabet[random() % 5];
    const wchar_t* pattern = patterns[random() % std::size(patterns)];
    const int before = static_cast<int>(random() % (text.size() + 1));
    std::optional<std::pair<int, int>> walked;
    int start = 0, end = 0;
    for (int from = 0; regexFind(pattern, text, from, true, &start, &end) >= 0 && start < before;
         from = start + 1)
      walked = std::make_pair(start, end);
    auto found = regexFindBefore(pattern, text, before, true);
    ASSERT_TRUE(found.has_value()) << round;
    std::optional<std::pair<int, int>> got;
    if (*found) got = std::make_pair((*found)->start, (*found)->end);
    EXPECT_EQ(got, walked) << "round " << round << " pattern " << static_cast<int>(pattern[0]);
  }
}

// A match that runs to the end of the text costs the rest of the text at
// every position where one starts: looking back from the caret meets only
// the last one. Stepping from the text start made this take hours.
TEST(RegexFind, TheLastMatchBeforeTheEndOfALongTextIsFoundAtOnce) {
  const std::wstring text = std::wstring(1 << 20, L'a') + L"b";
  const struct {
    const wchar_t* pattern;
    int start, end;
  } cases[] = {{L".*", (1 << 20) - 1, (1 << 20) + 1}, {L"a.*b", (1 << 20) - 1, (1 << 20) + 1},
               {L"a+b", (1 << 20) - 1, (1 << 20) + 1}, {L"^a", 0, 1}};
  for (const auto& c : cases) {
    auto found = regexFindBefore(c.pattern, text, 1 << 20, true);
    ASSERT_TRUE(found.has_value() && *found) << static_cast<int>(c.pattern[1]);
    EXPECT_EQ((*found)->start, c.start);
    EXPECT_EQ((*found)->end, c.end);
  }
}

// Characters the ANSI code page lacks, around and inside the matches.
TEST(RegexNonAnsi, TextOutsideTheCodePageSurvivesAndPositionsHold) {
  const std::wstring greek = L"\u03B1\u03B2\u03B3", cjk = L"\u65E5\u672C\u8A9E",
                     emoji = L"\U0001F600";
  const std::wstring text = greek + L" b " + cjk + L"b" + emoji + L"b\r\n" + emoji;
  EXPECT_EQ(regexReplaceAll(L"b", L"[$0]", text, true),
            greek + L" [b] " + cjk + L"[b]" + emoji + L"[b]\r\n" + emoji);
  EXPECT_EQ(regexReplaceAll(L"q", L"z", text, true), text);
  // Groups copied by a reference keep their characters; the template's own too.
  EXPECT_EQ(regexReplaceAll(L"<(.*)>", L"\u00AB$1\u00BB" + cjk, L"x<" + greek + emoji + L">y",
                            true),
            L"x\u00AB" + greek + emoji + L"\u00BB" + cjk + L"y");

  int start = -1, end = -1;
  EXPECT_EQ(regexFind(L"b", text, 0, true, &start, &end), 4);
  EXPECT_EQ(end, 5);
  EXPECT_EQ(regexFind(L"b", text, 5, true), 9);
  EXPECT_EQ(regexFind(L"b", text, 10, true), 12);  // after the two units of the emoji
  EXPECT_EQ(regexFind(L"[^ \r\n]+", text, 5, true, &start, &end), 6);
  EXPECT_EQ(end, static_cast<int>(text.find(L'\r')));
}

// Each half of a surrogate pair is a unit of its own to the matcher, yet no
// replacement may come between the halves or take only one of them.
TEST(RegexNonAnsi, ReplacementsNeverSplitASurrogatePair) {
  const std::wstring emoji = L"\U0001F600", other = L"\U0001F431";
  struct Case {
    const wchar_t* pattern;
    const wchar_t* replacement;
    std::wstring text, expected;
    int count;
  } cases[] = {
      {L"x*", L"-", L"a" + emoji + L"b", L"-a-" + emoji + L"-b-", 4},
      {L".", L"[$0]", emoji + other, L"[" + emoji + L"][" + other + L"]", 2},
      {L"(.)", L"<$1>", L"a" + emoji, L"<a><" + emoji + L">", 2},
      {L"[^a]", L"", L"a" + emoji + L"a", L"aa", 1},
      {L"a|", L"_", emoji + L"a", L"_" + emoji + L"__", 3},
  };
  for (const Case& c : cases) {
    int count = -1;
    EXPECT_EQ(regexReplaceAll(c.pattern, c.replacement, c.text, true, &count), c.expected) << c.pattern;
    EXPECT_EQ(count, c.count) << c.pattern;
  }
}

TEST(RegexNonAnsi, APatternNamingSuchACharacterFindsNothingElse) {
  const std::wstring text = L"\u03B1\u03B2 ab";
  EXPECT_EQ(regexFind(L"\u03B2", text, 0, true), REGEX_NO_MATCH);
  EXPECT_EQ(regexFind(L"[\u03B2b]", text, 0, true), 4);
  EXPECT_EQ(regexFind(L"\\\u03B2|a", text, 0, true), 3);
  EXPECT_TRUE(isValidRegex(L"\u03B1+"));
  EXPECT_EQ(regexReplaceAll(L"\u03B1", L"x", text, true), text);
}

// In code page 932 the second byte of some characters is 0x5C, the backslash:
// such a character must not act as an escape in a template or pattern.
TEST(RegexNonAnsi, ACharacterWithABackslashByteIsNoEscape) {
  const std::wstring table = L"\u8868";
  EXPECT_EQ(regexReplaceAll(L"x", table + L"$0", L"a" + table + L"xb", true),
            L"a" + table + table + L"xb");
  EXPECT_EQ(regexFind(table + L"|b", L"a" + table + L"xb", 0, true), 3);
}

// Where the code page has a one-byte form, the pattern can name the character.
TEST(RegexNonAnsi, OneByteFormsOfTheCodePageMatch) {
  if (GetACP() == 932) {
    const std::wstring text = L"\u65E5\uFF71\u672Cb";  // a half-width katakana between kanji
    EXPECT_EQ(toMatcherBytes(text), std::string("\x1A\xB1\x1A" "b"));
    EXPECT_EQ(regexFind(L"\uFF71", text, 0, true), 1);
    EXPECT_EQ(regexReplaceAll(L"\uFF71", L"[$0]", text, true), L"\u65E5[\uFF71]\u672Cb");
  } else if (GetACP() == 1252) {
    EXPECT_EQ(regexFind(L"\u00E9", L"a\u00E9", 0, true), 1);
    EXPECT_EQ(regexFind(L"\u00C9", L"a\u00E9", 0, false), REGEX_NO_MATCH);  // only A-Z fold
  } else {
    GTEST_SKIP() << "written for code pages 1252 and 932";
  }
}

TEST(MatcherText, EveryUnitIsOneByte) {
  const std::wstring text = L"a\u03B1\U0001F600\u65E5\r\n";
  const std::string bytes = toMatcherBytes(text);
  ASSERT_EQ(bytes.size(), text.size());
  EXPECT_EQ(bytes[0], 'a');
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(bytes[i], MATCHER_STAND_IN) << i;
  EXPECT_EQ(bytes.substr(5), "\r\n");
}

// Long runs of ASCII go over many units at a time; a unit above ASCII may sit
// anywhere in them and must get the byte it gets on its own.
TEST(MatcherText, LongTextsGiveEachUnitItsOwnByte) {
  for (wchar_t other : {L'\x80', L'\xE9', L'\xFF', L'\x100', L'\x3B1', L'\xFF80', L'\xFF61'}) {
    const std::string own = toMatcherBytes(std::wstring(1, other));
    ASSERT_EQ(own.size(), 1u);
    for (size_t at = 0; at < 40; ++at) {
      std::wstring text(40, L'k');
      text[at] = other;
      std::string expected(40, 'k');
      expected[at] = own[0];
      EXPECT_EQ(toMatcherBytes(text), expected) << static_cast<int>(other) << " at " << at;
    }
  }
}

struct TemplateCase {
  const char* templ;
  int pairs;
  const char* expected;
};

TEST(ExpandTemplate, ExpandsOnlyReportedGroups) {
  // Subject "abc", whole match [0,3), group 1 [1,2), group 2 unset.
  RegexMatch match;
  const int vector[] = {0, 3, 1, 2, -1, -1};
  std::copy(std::begin(vector), std::end(vector), match.vector);
  const TemplateCase cases[] = {
      {"$0$1$2", 3, "abcb"},
      {"$0$1", 1, "abc$1"},
      {"$0$1", 0, "abc$1"},  // an overflowed vector still gives the whole match
      {"\\$0-$0", 1, "$0-abc"},
      {"\\\\$0", 1, "\\$0"},  // one backslash goes, the reference stays
      {"", 1, ""},
      {"$", 1, "$"},
  };
  for (const TemplateCase& c : cases) {
    match.result = c.pairs;
    EXPECT_EQ(expandTemplate(std::string_view("abc"), match, c.templ), c.expected)
        << c.templ << " with " << c.pairs;
  }
}

TEST(ReplaceLoop, AKeptMatchResumesOneByteAfterItsStart) {
  SharedPattern compiled = compilePattern("aa", 0);
  int calls = 0, count = -1;
  // Keep the first match offered, replace the rest: the overlapping one at 1 is offered next.
  const ByteProducer producer = [&calls](std::string_view, const RegexMatch& match) {
    return ++calls == 1 ? std::nullopt : std::optional<std::string>("X");
  };
  EXPECT_EQ(runReplaceLoop(compiled.get(), "aaa", 0, producer, &count), "aX");
  EXPECT_EQ(count, 1);
  const ByteProducer keepAll = [](std::string_view, const RegexMatch&) {
    return std::optional<std::string>();
  };
  EXPECT_EQ(runReplaceLoop(compiled.get(), "aaaa", 0, keepAll, &count), "aaaa");
  EXPECT_EQ(count, 0);
}

TEST(ReplaceLoop, WorksOnBytesWithNulsAndFromAnOffset) {
  SharedPattern compiled = compilePattern("a", 0);
  const ByteProducer upper = [](std::string_view, const RegexMatch&) {
    return std::optional<std::string>("A");
  };
  int count = -1;
  EXPECT_EQ(runReplaceLoop(compiled.get(), std::string_view("a\0a\xE9" "a", 5), 0, upper, &count),
            std::string("A\0A\xE9" "A", 5));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(runReplaceLoop(compiled.get(), "aaa", 2, upper, &count), "aaA");
  EXPECT_EQ(runReplaceLoop(compiled.get(), "aaa", 4, upper, &count), "aaa");
  EXPECT_EQ(count, 0);
}

}  // namespace
