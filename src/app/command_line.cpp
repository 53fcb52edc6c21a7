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

namespace {

// A switch is the slash, any blanks and a run of non-blanks; the character
// after it goes with it. Returns the run, and moves p past the switch.
std::wstring takeSwitch(const wchar_t*& p) {
  ++p;
  while (*p && isBlank(*p)) ++p;
  const wchar_t* start = p;
  while (*p && !isBlank(*p)) ++p;
  std::wstring text(start, p);
  if (*p) ++p;
  return text;
}

}  // namespace

std::optional<std::wstring> commandLineSwitch(const wchar_t* commandLine, const wchar_t* name) {
  const std::wstring prefix = std::wstring(name) + L":";
  for (const wchar_t* p = commandLine ? commandLine : L""; *p == L'/';) {
    const std::wstring text = takeSwitch(p);
    if (text.size() > prefix.size() && _wcsnicmp(text.c_str(), prefix.c_str(), prefix.size()) == 0)
      return text.substr(prefix.size());
  }
  return std::nullopt;
}

std::wstring commandLineFileName(const wchar_t* commandLine) {
  if (!commandLine) return {};
  const wchar_t* p = commandLine;
  // Switches carry no meaning for the file name.
  while (*p == L'/') {
    takeSwitch(p);
    if (!*p) return {};
  }
  if (*p == L'"') {
    ++p;
    const wchar_t* close = std::wcschr(p, L'"');
    return close ? std::wstring(p, close) : std::wstring(p);
  }
  return std::wstring(p);
}
