#include "search/regex_match.h"

namespace {

// Enough backtracking for any sensible pattern, and an end within a fraction
// of a second for one that explodes.
constexpr unsigned long MATCH_LIMIT = 5000000;
// The matcher recurses on the thread's stack, about 320 bytes a level in this
// build; 2000 levels keep it well inside the 2 MB stack of any of our threads.
constexpr unsigned long RECURSION_LIMIT = 2000;

bool isUtf8Pattern(const pcre* compiled) {
  unsigned long options = 0;
  return pcre_fullinfo(compiled, nullptr, PCRE_INFO_OPTIONS, &options) == 0 && (options & PCRE_UTF8);
}

}  // namespace

CompiledPattern compilePattern(const char* pattern, int options) {
  const char* error = nullptr;
  int errorOffset = 0;
  return CompiledPattern(pcre_compile(pattern, options, &error, &errorOffset, nullptr));
}

CompiledPattern compileEditorPattern(const char* pattern, bool caseSensitive) {
  return compilePattern(pattern, EDITOR_COMPILE_OPTIONS | (caseSensitive ? 0 : PCRE_CASELESS));
}

RegexMatch regexExecute(const pcre* compiled, std::string_view subject, int from) {
  RegexMatch match;
  const int length = static_cast<int>(subject.size());
  if (!compiled || from < 0 || from > length) return match;
  pcre_extra limits = {};
  limits.flags = PCRE_EXTRA_MATCH_LIMIT | PCRE_EXTRA_MATCH_LIMIT_RECURSION;
  limits.match_limit = MATCH_LIMIT;
  limits.match_limit_recursion = RECURSION_LIMIT;
  // A view of an empty string may have no storage; the matcher needs a pointer.
  const char* bytes = subject.data() ? subject.data() : "";
  int options = PCRE_NEWLINE_CRLF;
  if (isUtf8Pattern(compiled)) {
    options |= PCRE_NO_UTF8_CHECK;
    while (from < length && (static_cast<unsigned char>(bytes[from]) & 0xC0) == 0x80) ++from;
  }
  match.result = pcre_exec(compiled, &limits, bytes, length, from, options, match.vector, MATCH_VECTOR_SIZE);
  return match;
}
