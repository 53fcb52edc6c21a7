// Patterns of a practical kind on texts of any length up to the largest
// document, each with the one match it must find: repeated groups,
// alternations, lazy quantifiers, backreferences and lookarounds. The
// editor's search and the scripts' preg_find both run this table.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace long_matches {

constexpr size_t KILO = 1000;
constexpr size_t MEGA = 1 << 20;
constexpr size_t LARGEST = 64 << 20;  // the largest document, in characters

struct Subject {
  std::string text;  // ASCII, one byte a character
  size_t matchStart = 0, matchEnd = 0;
};

struct Case {
  const char* kind;
  // Compiled as the editor's search compiles it: multi-line, dot matches all.
  const char* pattern;
  Subject (*make)(size_t length);
  bool atLargest;  // also run on the largest document (kept few: memory)
};

// Repeats piece up to length, whole pieces only.
inline std::string repeated(const std::string& piece, size_t length) {
  std::string text;
  text.reserve(length);
  while (text.size() + piece.size() <= length) text += piece;
  return text;
}

// The whole text is the match.
inline Subject whole(std::string text) {
  const size_t size = text.size();
  return {std::move(text), 0, size};
}

inline const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"a capturing group repeated once a character", "(a)+",
       [](size_t n) { return whole(std::string(n, 'a')); }, true},
      {"a group of a word and a blank, repeated", "(\\w+\\s)+x",
       [](size_t n) { return whole(repeated("word ", n - 1) + "x"); }, true},
      {"an alternation repeated", "(?:cat|dog|bird)+",
       [](size_t n) { return whole(repeated("catdogbird", n)); }, false},
      {"a capturing alternation, star", "(a|b)*c",
       [](size_t n) { return whole(repeated("ab", n - 1) + "c"); }, false},
      {"a lazy group", "(?:a.)*?b",
       [](size_t n) { return whole(repeated("ac", n - 1) + "b"); }, true},
      {"a lazy dot across lines", "begin.*?end",
       [](size_t n) { return whole("begin" + repeated("text\r\n", n - 8) + "end"); }, false},
      {"a backreference repeated", "(ab)(?:\\1)+",
       [](size_t n) { return whole(repeated("ab", n)); }, false},
      {"a backreference to a long group", "(a+)b\\1",
       [](size_t n) { return whole(std::string(n / 2, 'a') + "b" + std::string(n / 2, 'a')); },
       true},
      {"a lookahead in a repeated group", "(?:a(?=a))+a",
       [](size_t n) { return whole(std::string(n, 'a')); }, false},
      {"a negative lookahead, tempered", "(?:(?!end).)+end",
       [](size_t n) { return whole(repeated("en d\r\n", n - 3) + "end"); }, true},
      {"a lookbehind in an alternation", "(?:(?<=a)b|a)+",
       [](size_t n) { return whole(repeated("ab", n)); }, false},
      {"a match at the very end", "ne+dle",
       [](size_t n) {
         std::string text = repeated("hay \r\n", n - 6) + "needle";
         return Subject{text, text.size() - 6, text.size()};
       },
       false},
  };
  return table;
}

}  // namespace long_matches
