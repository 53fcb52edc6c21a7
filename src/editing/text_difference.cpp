#include "editing/text_difference.h"

#include <emmintrin.h>

#include <algorithm>

namespace {

constexpr size_t BLOCK = 8;  // units compared at once

__m128i loadBlock(const wchar_t* units) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
}

// Eight units of one byte, widened to UTF-16.
__m128i loadBlock(const unsigned char* units) {
  return _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(units)), _mm_setzero_si128());
}

// Two bits set for each unit of a block that is equal in both, the first unit lowest.
template <class Unit>
unsigned equalUnits(const Unit* a, const wchar_t* b) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(loadBlock(a), loadBlock(b))));
}

constexpr unsigned ALL_EQUAL = 0xFFFF;

template <class Unit>
size_t sharedStartOf(const Unit* a, const wchar_t* b, size_t limit) {
  size_t i = 0;
  for (; i + BLOCK <= limit; i += BLOCK) {
    const unsigned equal = equalUnits(a + i, b + i);
    if (equal != ALL_EQUAL) return i + __builtin_ctz(~equal) / 2;
  }
  while (i < limit && a[i] == b[i]) ++i;
  return i;
}

template <class Unit>
size_t sharedEndOf(const Unit* aEnd, const wchar_t* bEnd, size_t limit) {
  size_t i = 0;
  for (; i + BLOCK <= limit; i += BLOCK) {
    const unsigned equal = equalUnits(aEnd - i - BLOCK, bEnd - i - BLOCK);
    if (equal != ALL_EQUAL) return i + __builtin_clz(~equal << 16) / 2;
  }
  while (i < limit && *(aEnd - i - 1) == *(bEnd - i - 1)) ++i;
  return i;
}

bool isHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Whether a cut before text[at] parts two units that belong together.
bool splitsPair(std::wstring_view text, size_t at) {
  return at > 0 && at < text.size() && joinsPair(text[at - 1], text[at]);
}

}  // namespace

size_t sharedStart(const wchar_t* a, const wchar_t* b, size_t limit) { return sharedStartOf(a, b, limit); }
size_t sharedStart(const unsigned char* a, const wchar_t* b, size_t limit) { return sharedStartOf(a, b, limit); }
size_t sharedEnd(const wchar_t* aEnd, const wchar_t* bEnd, size_t limit) { return sharedEndOf(aEnd, bEnd, limit); }
size_t sharedEnd(const unsigned char* aEnd, const wchar_t* bEnd, size_t limit) {
  return sharedEndOf(aEnd, bEnd, limit);
}

bool joinsPair(wchar_t before, wchar_t after) {
  return (before == L'\r' && after == L'\n') || (isHighSurrogate(before) && isLowSurrogate(after));
}

SharedEnds sharedEnds(std::wstring_view a, std::wstring_view b) {
  SharedEnds ends;
  const size_t limit = std::min(a.size(), b.size());
  // A pair is two units and no unit both ends and starts one (an LF or a low
  // surrogate never starts one), so moving a cut by one unit always suffices.
  ends.prefix = sharedStart(a.data(), b.data(), limit);
  if (splitsPair(a, ends.prefix) || splitsPair(b, ends.prefix)) --ends.prefix;
  ends.suffix = sharedEnd(a.data() + a.size(), b.data() + b.size(), limit - ends.prefix);
  if (splitsPair(a, a.size() - ends.suffix) || splitsPair(b, b.size() - ends.suffix)) --ends.suffix;
  return ends;
}
