#include "app/command_line.h"

#include <cwchar>

namespace {
// The blanks of the C locale; other spaces belong to names.
bool isBlank(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }
}  // namespace

const wchar_t* commandLineArguments(const wchar_t* commandLine) {
  if (!commandLine) return L"";
  const wchar_t* p = commandLine;
  bool quoted = false;
  for (; *p && (quoted || *p > L' '); ++p)
    if (*p == L'"') quoted = !quoted;
  while (*p && *p <= L' ') ++p;
  return p;
}

std::wstring commandLineFileName(const wchar_t* commandLine) {
  if (!commandLine) return {};
  const wchar_t* p = commandLine;
  // A switch is the slash, any blanks and a run of non-blanks; the character
  // after it goes with it. Switches carry no meaning.
  while (*p == L'/') {
    ++p;
    while (*p && isBlank(*p)) ++p;
    if (!*p) return {};
    while (*p && !isBlank(*p)) ++p;
    if (*p) ++p;
  }
  if (*p == L'"') {
    ++p;
    const wchar_t* close = std::wcschr(p, L'"');
    return close ? std::wstring(p, close) : std::wstring(p);
  }
  return std::wstring(p);
}
