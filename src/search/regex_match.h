// Compiling patterns and running matches with PCRE, the 8-bit way.
#pragma once
#include <pcre.h>

#include <memory>
#include <string_view>

// PCRE's offset vector: the whole match and groups 1 to 19.
constexpr int MATCH_VECTOR_SIZE = 60;

// Options of the editor's own search; PCRE_CASELESS is added when not case-sensitive.
// Lines end in CR LF; the line break is fixed when compiling, since a match
// given a line-break option of its own cannot run as machine code.
constexpr int EDITOR_COMPILE_OPTIONS = PCRE_MULTILINE | PCRE_DOTALL | PCRE_NEWLINE_CRLF;

// How matches run: as machine code from PCRE's JIT wherever it can compile
// the pattern (the interpreter otherwise), or always in PCRE's interpreter.
enum class MatchEngine { FASTEST, INTERPRETER };

// Why a search has no answer: the pattern does not compile, or the matcher
// gave up (a limit reached, memory short) before it could tell.
enum class RegexFailure { BAD_PATTERN, TOO_COMPLEX };

struct PatternRelease {
  void operator()(pcre* code) const { pcre_free(code); }
};
struct StudyRelease {
  void operator()(pcre_extra* study) const { pcre_free_study(study); }
};

// A compiled pattern, shared by every thread that runs it and never changed.
struct CompiledPattern {
  std::unique_ptr<pcre, PatternRelease> code;
  // What pcre_study found, the machine code among it; null when nothing.
  std::unique_ptr<pcre_extra, StudyRelease> study;
  // Compiled with PCRE_UTF8: it matches characters of well-formed UTF-8.
  bool utf8 = false;

  bool runsAsMachineCode() const;
};
using SharedPattern = std::shared_ptr<const CompiledPattern>;

// A null pointer when the pattern does not compile. The last few patterns
// compiled are kept, so running the same search again compiles nothing.
SharedPattern compilePattern(const char* pattern, int options,
                             MatchEngine engine = MatchEngine::FASTEST);
SharedPattern compileEditorPattern(const char* pattern, bool caseSensitive,
                                   MatchEngine engine = MatchEngine::FASTEST, int extraOptions = 0);

struct RegexMatch {
  // pcre_exec's result: the number of pairs set, 0 when the vector was too
  // small for every group, PCRE_ERROR_NOMATCH for no match, another negative
  // value when the matcher gave up.
  int result = PCRE_ERROR_NOMATCH;
  int vector[MATCH_VECTOR_SIZE];  // read only when found()

  bool found() const { return result >= 0; }
  bool gaveUp() const { return result < 0 && result != PCRE_ERROR_NOMATCH; }
  int start() const { return vector[0]; }
  int end() const { return vector[1]; }
};

struct JitStackRelease {
  void operator()(pcre_jit_stack* stack) const { pcre_jit_stack_free(stack); }
};

// The matches of one pattern in one subject, as one search or one replace-all
// asks for them. The limits grow with the subject: a pattern of a practical
// kind takes a few steps a character and never meets them; one that
// backtracks without end meets them within about a second.
class SubjectMatcher {
 public:
  // Neither the pattern nor the subject is copied: both must outlive the matcher.
  SubjectMatcher(const CompiledPattern* pattern, std::string_view subject);

  // One pcre_exec from byte offset from. A start outside 0..length is no
  // match without asking the matcher. A UTF-8 pattern needs a well-formed
  // subject, which the caller checks once (the matcher would check the whole
  // subject at every call); a start inside a character moves on to the next.
  RegexMatch find(int from);

 private:
  RegexMatch execute(int from) const;

  const CompiledPattern* pattern_;
  std::string_view subject_;
  pcre_extra settings_;
  // Made for the first match that outgrows the machine stack, then kept.
  std::unique_ptr<pcre_jit_stack, JitStackRelease> stack_;
};

// One match, as SubjectMatcher::find; a null pattern gives no match.
RegexMatch regexExecute(const CompiledPattern* compiled, std::string_view subject, int from);
