// Compiling patterns and running matches with PCRE, the 8-bit way.
#pragma once
#include <pcre.h>

#include <memory>
#include <string_view>

// PCRE's offset vector: the whole match and groups 1 to 19.
constexpr int MATCH_VECTOR_SIZE = 60;

// Options of the editor's own search; PCRE_CASELESS is added when not case-sensitive.
// Lines end in CR LF.
constexpr int EDITOR_COMPILE_OPTIONS = PCRE_MULTILINE | PCRE_DOTALL | PCRE_NEWLINE_CRLF;
// Every line-break option a pattern may be compiled with.
constexpr int NEWLINE_OPTIONS =
    PCRE_NEWLINE_CR | PCRE_NEWLINE_LF | PCRE_NEWLINE_ANY | PCRE_NEWLINE_ANYCRLF;

// What one search, one Find previous, one replace-all or one script call may
// spend in the matcher, in milliseconds, before it gives up.
constexpr unsigned MATCH_TIME_LIMIT_MS = 1000;
// pcre_exec's results when the watch stops a match: out of time, or stopped
// by whoever may stop it (a script the user interrupts).
constexpr int MATCH_OUT_OF_TIME = -1000;
constexpr int MATCH_STOPPED = -1001;

// How matches run: as machine code from PCRE's JIT wherever it can compile
// the pattern (the interpreter otherwise), or always in PCRE's interpreter.
enum class MatchEngine { FASTEST, INTERPRETER };

// Why a search has no answer: the pattern does not compile, the matcher
// gave up (a limit reached, memory short) before it could tell, or it was
// stopped (see MatchWatch).
enum class RegexFailure { BAD_PATTERN, TOO_COMPLEX, STOPPED };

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
  // Given to every match: PCRE_NEWLINE_CRLF for a pattern read with another
  // line break, which then runs in the interpreter (machine code takes no
  // line-break option at matching); 0 for one compiled with CR LF.
  int matchOptions = 0;

  bool runsAsMachineCode() const;
};
using SharedPattern = std::shared_ptr<const CompiledPattern>;

// A null pointer when the pattern does not compile. The last few patterns
// compiled are kept, so running the same search again compiles nothing.
//
// Matches always take CR LF for a line break. The line-break option in
// options only says how the pattern text is read (where a # comment of
// (?x) ends). Read alike with CR LF, the pattern is compiled with CR LF and
// may run as machine code; a pattern holding a line break of another kind
// (an LF or CR of its own, VT, FF, NEL, LS or PS), or one that sets a line
// break of its own with a leading (*LF) or the like, is compiled as asked
// and matched by the interpreter with PCRE_NEWLINE_CRLF.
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
  bool stopped() const { return result == MATCH_STOPPED; }
  RegexFailure failure() const { return stopped() ? RegexFailure::STOPPED : RegexFailure::TOO_COMPLEX; }
  int start() const { return vector[0]; }
  int end() const { return vector[1]; }
};

struct JitStackRelease {
  void operator()(pcre_jit_stack* stack) const { pcre_jit_stack_free(stack); }
};

// The time a call's matches have taken, and whether someone asks to stop
// them. PCRE counts its steps afresh at every start position, so its own
// limits cannot bound a search that fails a long way at each of many; the
// watch is asked at every start position instead (a callout that every
// compiled pattern begins with) and stops the match when the call has had
// its MATCH_TIME_LIMIT_MS, or when stopRequested says so.
class MatchWatch {
 public:
  explicit MatchWatch(bool (*stopRequested)() = nullptr) : stopRequested_(stopRequested) {}

  // Around each pcre_exec of the call.
  void matchStarts();
  void matchEnds();
  // 0 to go on, else MATCH_OUT_OF_TIME or MATCH_STOPPED.
  int verdict();

 private:
  bool (*stopRequested_)();
  unsigned long long spentMs_ = 0;  // by the matches that have ended
  unsigned long long since_ = 0;    // the tick count when the running one started
  unsigned long long lastLook_ = 0;
};

// The matches of one pattern in one subject, as one search or one replace-all
// asks for them. Besides the watch's time, every attempt at one start
// position has a fixed number of steps: a pattern that backtracks without
// end at one place stops there.
class SubjectMatcher {
 public:
  // Neither the pattern, the subject nor the watch is copied: they must
  // outlive the matcher. Without a watch the matcher keeps one of its own.
  SubjectMatcher(const CompiledPattern* pattern, std::string_view subject,
                 MatchWatch* watch = nullptr);
  SubjectMatcher(const SubjectMatcher&) = delete;
  SubjectMatcher& operator=(const SubjectMatcher&) = delete;

  // One pcre_exec from byte offset from. A start outside 0..length is no
  // match without asking the matcher. A UTF-8 pattern needs a well-formed
  // subject, which the caller checks once (the matcher would check the whole
  // subject at every call); a start inside a character moves on to the next.
  RegexMatch find(int from);

 private:
  RegexMatch execute(int from);

  const CompiledPattern* pattern_;
  std::string_view subject_;
  MatchWatch ownWatch_;
  MatchWatch* watch_;
  pcre_extra settings_;
  // Made for the first match that outgrows the machine stack, then kept.
  std::unique_ptr<pcre_jit_stack, JitStackRelease> stack_;
};

// One match, as SubjectMatcher::find; a null pattern gives no match.
RegexMatch regexExecute(const CompiledPattern* compiled, std::string_view subject, int from,
                        MatchWatch* watch = nullptr);
