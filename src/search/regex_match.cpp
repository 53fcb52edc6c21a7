#include "search/regex_match.h"

#include <algorithm>
#include <cstdint>

#include <windows.h>

#include "editing/edit_control.h"
#include "search/recent_patterns.h"

namespace {

// Steps (PCRE's match limit, counted afresh from each start position): a
// floor, so a runaway pattern on a short text ends within a few hundredths
// of a second, and eight a character, where patterns of a practical kind
// take up to one (machine code) or three and a half (interpreter).
constexpr uint64_t MATCH_STEPS_FLOOR = 10'000'000;
constexpr uint64_t MATCH_STEPS_PER_UNIT = 8;
// The interpreter keeps each level of backtracking in a heap frame of about
// 280 bytes; a million levels hold it to about 300 MB.
constexpr unsigned long INTERPRETER_DEPTH_LIMIT = 1'000'000;
// Machine code keeps its backtracking on a stack of its own: a group
// repeated once a character takes 12 to 16 bytes of it a character. The
// stack is only reserved address space until a match uses it.
constexpr size_t STACK_BYTES_PER_UNIT = 16;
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

SharedPattern compileAndStudy(const char* pattern, int options, MatchEngine engine) {
  const char* error = nullptr;
  int errorOffset = 0;
  auto compiled = std::make_shared<CompiledPattern>();
  compiled->code.reset(pcre_compile(pattern, options, &error, &errorOffset, nullptr));
  if (!compiled->code) return nullptr;
  compiled->utf8 = (options & PCRE_UTF8) != 0;
  const int study = engine == MatchEngine::FASTEST ? PCRE_STUDY_JIT_COMPILE : 0;
  compiled->study.reset(pcre_study(compiled->code.get(), study, &error));
  // Set once, since the compiled pattern is shared: each thread brings its stack.
  if (compiled->runsAsMachineCode())
    pcre_assign_jit_stack(compiled->study.get(), currentStack, nullptr);
  return compiled;
}

unsigned long matchStepsFor(size_t length) {
  return static_cast<unsigned long>(
      std::min<uint64_t>(MATCH_STEPS_FLOOR + MATCH_STEPS_PER_UNIT * length, UINT32_MAX));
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

SubjectMatcher::SubjectMatcher(const CompiledPattern* pattern, std::string_view subject)
    : pattern_(pattern), subject_(subject), settings_() {
  if (pattern && pattern->study) settings_ = *pattern->study;
  settings_.flags |= PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
  settings_.match_limit = matchStepsFor(subject.size());
  settings_.match_limit_recursion = INTERPRETER_DEPTH_LIMIT;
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

RegexMatch SubjectMatcher::execute(int from) const {
  RegexMatch match;
  const int length = static_cast<int>(subject_.size());
  if (!pattern_ || from < 0 || from > length) return match;
  // A view of an empty string may have no storage; the matcher needs a pointer.
  const char* bytes = subject_.data() ? subject_.data() : "";
  int options = 0;
  if (pattern_->utf8) {
    options = PCRE_NO_UTF8_CHECK;
    while (from < length && (static_cast<unsigned char>(bytes[from]) & 0xC0) == 0x80) ++from;
  }
  if (stack_) TlsSetValue(stackSlot(), stack_.get());
  match.result = pcre_exec(pattern_->code.get(), &settings_, bytes, length, from, options, match.vector,
                           MATCH_VECTOR_SIZE);
  if (stack_) TlsSetValue(stackSlot(), nullptr);
  return match;
}

RegexMatch regexExecute(const CompiledPattern* compiled, std::string_view subject, int from) {
  return SubjectMatcher(compiled, subject).find(from);
}
