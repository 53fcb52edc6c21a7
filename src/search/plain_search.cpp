/*
 * Finds and replaces literal text in UTF-16 views. The forward search lets nextCandidate skip
 * quickly to places where the first unit fits, and occursAt then compares the whole pattern there;
 * the backward search tries occursAt at one place after another. Replacement repeats the forward
 * search from the end of the last match. Nothing is kept between calls.
 */
#include "search/plain_search.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

wchar_t foldAscii(wchar_t unit) { return unit >= L'A' && unit <= L'Z' ? unit + 32 : unit; }

bool occursAt(std::wstring_view text, std::wstring_view pattern, size_t at, bool caseSensitive) {
  // at must not exceed text.size(), or this unsigned subtraction wraps round; both searches keep
  // to that.
  if (pattern.size() > text.size() - at) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    wchar_t a = text[at + i], b = pattern[i];
    if (a != b && (caseSensitive || foldAscii(a) != foldAscii(b))) return false;
  }
  return true;
}

// The first place from at on, before last, where the pattern's first unit may
// stand; last when there is none. Eight units are compared at once. Without
// case, a letter is compared with its lower-case bit set, which lets through a
// few units that are no such letter (occursAt looks at every place found).
size_t nextCandidate(std::wstring_view text, wchar_t first, size_t at, size_t last, bool caseSensitive) {
  const bool letter = !caseSensitive && first >= L'a' && first <= L'z';
  const __m128i wanted = _mm_set1_epi16(static_cast<short>(first));
  const __m128i lowerBit = _mm_set1_epi16(letter ? 0x20 : 0);
  for (; at + 8 <= last; at += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(block, lowerBit), wanted));
    // The mask has two bits for each unit: a hit in unit 3 sets bits 6 and 7, and 6 / 2 gives 3
    // back.
    if (found) return at + __builtin_ctz(found) / 2;
  }
  for (; at < last; ++at)
    if (text[at] == first || (letter && (text[at] | 0x20) == first)) return at;
  return last;
}

}  // namespace

int findPlain(std::wstring_view text, std::wstring_view pattern, int from, bool caseSensitive) {
  if (pattern.empty() || from < 0 || static_cast<size_t>(from) > text.size()) return -1;
  const wchar_t first = foldAscii(pattern[0]);
  // One past the last start with room for the pattern: 10 units and a pattern of 3 give 8, so
  // starts 0 to 7 are tried. A pattern longer than the text gives 0, and the loop never runs.
  const size_t last = text.size() - std::min(text.size(), pattern.size() - 1);
  const wchar_t candidate = caseSensitive ? pattern[0] : first;
  for (size_t at = nextCandidate(text, candidate, from, last, caseSensitive); at < last;
       at = nextCandidate(text, candidate, at + 1, last, caseSensitive))
    if (occursAt(text, pattern, at, caseSensitive)) return static_cast<int>(at);
  return -1;
}

int findPlainBefore(std::wstring_view text, std::wstring_view pattern, int before,
                    bool caseSensitive) {
  if (pattern.empty() || before <= 0) return -1;
  // Only the start must lie before the limit; the match may run past it.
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
    // Going on behind the whole match rules out overlaps: in "aaa", "aa" is replaced once and the
    // last "a" is copied.
    copied = at + pattern.size();
  }
  result.append(text.substr(copied));
  return result;
}
