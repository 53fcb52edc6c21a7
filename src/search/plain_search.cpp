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

// Where the pattern's first unit may stand, eight units compared at once.
// Without case, a letter is compared with its lower-case bit set, which lets
// through a few units that are no such letter (occursAt looks at every place
// found).
class FirstUnit {
 public:
  FirstUnit(wchar_t first, bool caseSensitive)
      : first_(caseSensitive ? first : foldAscii(first)),
        letter_(!caseSensitive && first_ >= L'a' && first_ <= L'z'),
        wanted_(_mm_set1_epi16(static_cast<short>(first_))),
        lowerBit_(_mm_set1_epi16(letter_ ? 0x20 : 0)) {}

  // The first place from at on, before last; last when there is none.
  size_t next(std::wstring_view text, size_t at, size_t last) const {
    for (; at + 8 <= last; at += 8)
      if (const int found = places(text.data() + at)) return at + __builtin_ctz(found) / 2;
    for (; at < last; ++at)
      if (mayStand(text[at])) return at;
    return last;
  }

  // The last place before end; NONE when there is none.
  size_t previous(std::wstring_view text, size_t end) const {
    for (; end >= 8; end -= 8)
      if (const int found = places(text.data() + end - 8)) return end - 8 + (31 - __builtin_clz(found)) / 2;
    while (end-- > 0)
      if (mayStand(text[end])) return end;
    return NONE;
  }

  static constexpr size_t NONE = static_cast<size_t>(-1);

 private:
  // Two bits for each of the eight units at `units` that may be the first.
  int places(const wchar_t* units) const {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(block, lowerBit_), wanted_));
  }
  bool mayStand(wchar_t unit) const { return unit == first_ || (letter_ && (unit | 0x20) == first_); }

  wchar_t first_;
  bool letter_;
  __m128i wanted_, lowerBit_;
};

}  // namespace

int findPlain(std::wstring_view text, std::wstring_view pattern, int from, bool caseSensitive) {
  if (pattern.empty() || from < 0 || static_cast<size_t>(from) > text.size()) return -1;
  const FirstUnit first(pattern[0], caseSensitive);
  const size_t last = text.size() - std::min(text.size(), pattern.size() - 1);
  for (size_t at = first.next(text, from, last); at < last; at = first.next(text, at + 1, last))
    if (occursAt(text, pattern, at, caseSensitive)) return static_cast<int>(at);
  return -1;
}

int findPlainBefore(std::wstring_view text, std::wstring_view pattern, int before,
                    bool caseSensitive) {
  if (pattern.empty() || before <= 0 || pattern.size() > text.size()) return -1;
  const FirstUnit first(pattern[0], caseSensitive);
  // Past this no occurrence fits before the text's end.
  const size_t end = std::min<size_t>(before, text.size() - pattern.size() + 1);
  for (size_t at = first.previous(text, end); at != FirstUnit::NONE; at = first.previous(text, at))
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
