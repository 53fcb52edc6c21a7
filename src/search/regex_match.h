// Compiling patterns and running one match with PCRE, the 8-bit way.
#pragma once
#include <pcre.h>

#include <memory>
#include <string_view>

// PCRE's offset vector: the whole match and groups 1 to 19.
constexpr int MATCH_VECTOR_SIZE = 60;

// Options of the editor's own search; PCRE_CASELESS is added when not case-sensitive.
constexpr int EDITOR_COMPILE_OPTIONS = PCRE_MULTILINE | PCRE_DOTALL | PCRE_NEWLINE_CRLF;

struct PatternRelease {
  void operator()(pcre* compiled) const { pcre_free(compiled); }
};
using CompiledPattern = std::unique_ptr<pcre, PatternRelease>;

// A null pointer when the pattern does not compile.
CompiledPattern compilePattern(const char* pattern, int options);
CompiledPattern compileEditorPattern(const char* pattern, bool caseSensitive);

struct RegexMatch {
  // pcre_exec's result: the number of pairs set, 0 when the vector was too
  // small for every group, negative for no match (also when a limit was hit).
  int result = -1;
  int vector[MATCH_VECTOR_SIZE];  // read only when found()

  bool found() const { return result >= 0; }
  int start() const { return vector[0]; }
  int end() const { return vector[1]; }
};

// One pcre_exec from byte offset from. A start outside 0..length is no match
// without asking the matcher. Backtracking is bounded, so a pattern that would
// run away ends quickly and counts as no match. A pattern compiled with
// PCRE_UTF8 needs well-formed UTF-8, which the caller checks once (the
// matcher would check the whole subject at every call); a start inside a
// character moves on to the next one.
RegexMatch regexExecute(const pcre* compiled, std::string_view subject, int from);
