#include "search/regex_match.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <windows.h>

#include "editing/edit_control.h"
#include "search/recent_patterns.h"

namespace {

// Steps (PCRE's match limit) of one attempt at one start position: a tenth
// to a fifth of a second on either engine. A pattern of a practical kind
// takes up to one a character as machine code, so a match may span the
// largest document, and up to three and a half in the interpreter. The
// matches of a call together have the watch's time.
constexpr unsigned long MACHINE_CODE_ATTEMPT_STEPS = 100'000'000;
constexpr unsigned long INTERPRETER_ATTEMPT_STEPS = 40'000'000;
// The interpreter keeps each level of backtracking in a heap frame of about
// 280 bytes; a million levels hold it to about 300 MB.
constexpr unsigned long INTERPRETER_DEPTH_LIMIT = 1'000'000;
// Machine code keeps its backtracking on a stack of its own: a capturing
// group repeated once a character takes 20 to 24 bytes of it a character
// (the watch's callout has it keep the last group taken). The stack is only
// reserved address space until a match uses it.
constexpr size_t STACK_BYTES_PER_UNIT = 24;
constexpr size_t STACK_FLOOR = 1 << 20;
constexpr size_t STACK_CEILING = STACK_FLOOR + STACK_BYTES_PER_UNIT * EDIT_TEXT_LIMIT;
constexpr int STACK_START = 64 * 1024;

// The stack that machine code runs on in this thread: the matcher's own
// while it runs one, else none (PCRE then takes 32 KB of the thread's stack).
// It sits in a slot of the system's own, read for every match: this build's
// emulated thread-locals cost several times as much.
DWORD stackSlot() {
  static const DWORD slot = TlsAlloc();
  return slot;
}
pcre_jit_stack* currentStack(void*) {
  return static_cast<pcre_jit_stack*>(TlsGetValue(stackSlot()));
}

// Whether the pattern holds a line break that a compile with CR LF would
// read otherwise than one with any line break: every such character save a
// CR LF pair. Byte 0x85 is NEL in single bytes and ends NEL (C2 85) in
// UTF-8; E2 80 A8 and A9 are LS and PS.
bool holdsOtherLineBreaks(std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    const unsigned char c = pattern[i];
    if (c == '\r' && i + 1 < pattern.size() && pattern[i + 1] == '\n') {
      ++i;
    } else if (c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85) {
      return true;
    } else if (c == 0xE2 && pattern.substr(i + 1, 2) == "\x80\xA8") {
      return true;
    } else if (c == 0xE2 && pattern.substr(i + 1, 2) == "\x80\xA9") {
      return true;
    }
  }
  return false;
}

// The pattern with the watch's callout first, behind the settings that only
// the very start of a pattern may hold, such as (*UTF8) or (*LF). Every
// attempt at a start position passes it.
std::string watchedPattern(std::string_view pattern) {
  size_t start = 0;
  while (pattern.substr(start, 2) == "(*") {
    const size_t end = pattern.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_=", start + 2);
    if (end == std::string_view::npos || pattern[end] != ')') break;
    start = end + 1;
  }
  return std::string(pattern.substr(0, start)) + "(?C)" + std::string(pattern.substr(start));
}

int watchCallout(pcre_callout_block* block) {
  auto* watch = static_cast<MatchWatch*>(block->callout_data);
  return watch ? watch->verdict() : 0;
}

SharedPattern compileAndStudy(const char* pattern, int options, MatchEngine engine) {
  // Set before any pattern can run; a script's own (?C) calls it too, harmlessly.
  static const bool calloutSet = (pcre_callout = watchCallout, true);
  (void)calloutSet;
  const bool readAsCrLf = (options & NEWLINE_OPTIONS) == PCRE_NEWLINE_CRLF ||
                          !holdsOtherLineBreaks(pattern);
  if (readAsCrLf) options = (options & ~NEWLINE_OPTIONS) | PCRE_NEWLINE_CRLF;
  const char* error = nullptr;
  int errorOffset = 0;
  auto compiled = std::make_shared<CompiledPattern>();
  compiled->code.reset(
      pcre_compile(watchedPattern(pattern).c_str(), options, &error, &errorOffset, nullptr));
  if (!compiled->code) return nullptr;
  compiled->utf8 = (options & PCRE_UTF8) != 0;
  unsigned long readWith = 0;
  pcre_fullinfo(compiled->code.get(), nullptr, PCRE_INFO_OPTIONS, &readWith);
  if ((readWith & NEWLINE_OPTIONS) != PCRE_NEWLINE_CRLF) {
    compiled->matchOptions = PCRE_NEWLINE_CRLF;
    engine = MatchEngine::INTERPRETER;
  }
  const int study = engine == MatchEngine::FASTEST ? PCRE_STUDY_JIT_COMPILE : 0;
  compiled->study.reset(pcre_study(compiled->code.get(), study, &error));
  // Set once, since the compiled pattern is shared: each thread brings its stack.
  if (compiled->runsAsMachineCode())
    pcre_assign_jit_stack(compiled->study.get(), currentStack, nullptr);
  return compiled;
}

std::unique_ptr<pcre_jit_stack, JitStackRelease> stackFor(size_t length) {
  // Where the address space has no room that large, a smaller stack may still do.
  for (size_t size = std::min(STACK_FLOOR + STACK_BYTES_PER_UNIT * length, STACK_CEILING);
       size >= STACK_FLOOR; size /= 2)
    if (pcre_jit_stack* stack = pcre_jit_stack_alloc(STACK_START, static_cast<int>(size)))
      return std::unique_ptr<pcre_jit_stack, JitStackRelease>(stack);
  return nullptr;
}

}  // namespace

bool CompiledPattern::runsAsMachineCode() const {
  int jit = 0;
  return study && pcre_fullinfo(code.get(), study.get(), PCRE_INFO_JIT, &jit) == 0 && jit;
}

SharedPattern compilePattern(const char* pattern, int options, MatchEngine engine) {
  return recentOrCompiled({pattern, options, engine},
                          [&] { return compileAndStudy(pattern, options, engine); });
}

SharedPattern compileEditorPattern(const char* pattern, bool caseSensitive, MatchEngine engine,
                                   int extraOptions) {
  return compilePattern(pattern,
                        EDITOR_COMPILE_OPTIONS | extraOptions | (caseSensitive ? 0 : PCRE_CASELESS),
                        engine);
}

void MatchWatch::matchStarts() { since_ = lastLook_ = GetTickCount64(); }

void MatchWatch::matchEnds() { spentMs_ += GetTickCount64() - since_; }

int MatchWatch::verdict() {
  // Called at every start position: the clock is cheap, the rest is looked
  // at once a tick.
  const unsigned long long now = GetTickCount64();
  if (now == lastLook_) return 0;
  lastLook_ = now;
  if (stopRequested_ && stopRequested_()) return MATCH_STOPPED;
  return spentMs_ + (now - since_) > MATCH_TIME_LIMIT_MS ? MATCH_OUT_OF_TIME : 0;
}

SubjectMatcher::SubjectMatcher(const CompiledPattern* pattern, std::string_view subject,
                               MatchWatch* watch)
    : pattern_(pattern), subject_(subject), watch_(watch ? watch : &ownWatch_), settings_() {
  if (pattern && pattern->study) settings_ = *pattern->study;
  settings_.flags |=
      PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION | PCRE_EXTRA_CALLOUT_DATA;
  settings_.match_limit = pattern && pattern->runsAsMachineCode() ? MACHINE_CODE_ATTEMPT_STEPS
                                                                  : INTERPRETER_ATTEMPT_STEPS;
  settings_.match_limit_recursion = INTERPRETER_DEPTH_LIMIT;
  settings_.callout_data = watch_;
}

RegexMatch SubjectMatcher::find(int from) {
  RegexMatch match = execute(from);
  // The 32 KB that machine code starts with were not enough: once more, on a
  // stack made for this subject.
  if (match.result == PCRE_ERROR_JIT_STACKLIMIT && !stack_) {
    stack_ = stackFor(subject_.size());
    if (stack_) match = execute(from);
  }
  return match;
}

RegexMatch SubjectMatcher::execute(int from) {
  RegexMatch match;
  const int length = static_cast<int>(subject_.size());
  if (!pattern_ || from < 0 || from > length) return match;
  // A view of an empty string may have no storage; the matcher needs a pointer.
  const char* bytes = subject_.data() ? subject_.data() : "";
  int options = pattern_->matchOptions;
  if (pattern_->utf8) {
    options |= PCRE_NO_UTF8_CHECK;
    while (from < length && (static_cast<unsigned char>(bytes[from]) & 0xC0) == 0x80) ++from;
  }
  if (stack_) TlsSetValue(stackSlot(), stack_.get());
  watch_->matchStarts();
  match.result = pcre_exec(pattern_->code.get(), &settings_, bytes, length, from, options, match.vector,
                           MATCH_VECTOR_SIZE);
  watch_->matchEnds();
  if (stack_) TlsSetValue(stackSlot(), nullptr);
  return match;
}

RegexMatch regexExecute(const CompiledPattern* compiled, std::string_view subject, int from,
                        MatchWatch* watch) {
  return SubjectMatcher(compiled, subject, watch).find(from);
}
