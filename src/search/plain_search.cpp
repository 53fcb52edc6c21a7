#include "search/plain_search.h"

#include <algorithm>

namespace {

wchar_t foldAscii(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? unit + 32 : unit; }

bool occursAt(std::wstring_view text, std::wstring_view pattern, size_t at, bool caseSensitive) {
  if (pattern.size() > text.size() - at) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    wchar_t a = text[at + i], b = pattern[i];
    if (a != b && (caseSensitive || foldAscii(a) != foldAscii(b))) return false;
  }
  return true;
}

}  // namespace

int findPlain(std::wstring_view text, std::wstring_view pattern, int from, bool caseSensitive) {
  if (pattern.empty() || from < 0 || static_cast<size_t>(from) > text.size()) return -1;
  const wchar_t first = foldAscii(pattern[0]);
  const size_t last = text.size() - std::min(text.size(), pattern.size() - 1);
  for (size_t at = from; at < last; ++at) {
    wchar_t unit = text[at];
    if (unit != pattern[0] && (caseSensitive || foldAscii(unit) != first)) continue;
    if (occursAt(text, pattern, at, caseSensitive)) return static_cast<int>(at);
  }
  return -1;
}

int findPlainBefore(std::wstring_view text, std::wstring_view pattern, int before,
                    bool caseSensitive) {
  if (pattern.empty() || before <= 0) return -1;
  const size_t limit = std::min<size_t>(before, text.size());
  for (size_t at = limit; at-- > 0;)
    if (occursAt(text, pattern, at, caseSensitive)) return static_cast<int>(at);
  return -1;
}

std::wstring replaceAllPlain(std::wstring_view pattern, std::wstring_view replacement,
                             std::wstring_view text, bool caseSensitive) {
  std::wstring result;
  result.reserve(text.size());
  size_t copied = 0;
  for (int at = findPlain(text, pattern, 0, caseSensitive); at >= 0;
       at = findPlain(text, pattern, static_cast<int>(copied), caseSensitive)) {
    result.append(text.substr(copied, at - copied));
    result.append(replacement);
    copied = at + pattern.size();
  }
  result.append(text.substr(copied));
  return result;
}
