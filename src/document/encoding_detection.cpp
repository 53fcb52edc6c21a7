#include "document/encoding_detection.h"

#include <emmintrin.h>

#include "document/encoding_table.h"
#include "document/utf8_sequences.h"

namespace {

constexpr int CODE_PAGE_DOS_LATIN1 = 850;
constexpr int CODE_PAGE_LATIN9 = 28605;

struct Bytes {
  const unsigned char* data;
  size_t size;
  unsigned char operator[](size_t i) const { return i < size ? data[i] : 0; }
};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The first byte from i on that is zero or above ASCII, or size: most text
// is plain ASCII, and the walk only has decisions to make at the other bytes.
size_t skipPlainAscii(const unsigned char* data, size_t i, size_t size) {
  const __m128i zero = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const int stop = _mm_movemask_epi8(block) | _mm_movemask_epi8(_mm_cmpeq_epi8(block, zero));
    if (stop) return i + __builtin_ctz(stop);
  }
  while (i < size && data[i] != 0 && data[i] < 0x80) ++i;
  return i;
}

// What each byte means to the walk, looked up rather than worked out per byte.
enum ByteClass : unsigned char { END, ASCII, LEAD, DOS_LATIN1, LATIN9, NOT_UTF8 };

struct ByteClasses {
  ByteClass of[256];
  ByteClasses() {
    for (int c = 0; c < 256; ++c) {
      ByteClass kind = c == 0 ? END : c < 0x80 ? ASCII : NOT_UTF8;
      if (c >= 0xC0 && c <= 0xF7) kind = LEAD;  // well-formed or not, utf8SequenceLength says
      if (c >= 0x81 && c <= 0x90) kind = DOS_LATIN1;
      if (c == 0xA4) kind = LATIN9;
      of[c] = kind;
    }
  }
};

// The bytes of block whose bits under mask equal value, as 0xFF.
__m128i bytesWhere(__m128i block, int mask, int value) {
  return _mm_cmpeq_epi8(_mm_and_si128(block, _mm_set1_epi8(static_cast<char>(mask))),
                        _mm_set1_epi8(static_cast<char>(value)));
}

__m128i bytesEqual(__m128i block, int value) {
  return _mm_cmpeq_epi8(block, _mm_set1_epi8(static_cast<char>(value)));
}

// Whether every lead marked in the mask (bit k: the byte at data + k), whose
// second byte has a narrower range than 80..BF (E0, ED, F0, F4), starts a
// well-formed character. Such leads are rare; each is checked on its own.
bool narrowLeadsWellFormed(const unsigned char* data, int mask, size_t available) {
  for (; mask; mask &= mask - 1) {
    const int k = __builtin_ctz(mask);
    if (utf8SequenceLength(data + k, available - k) == 0) return false;
  }
  return true;
}

// Passes over whole blocks of 16 bytes while each holds only ASCII other than
// zero and well-formed UTF-8 sequences, where the walk below would decide
// nothing. Returns where the walk must go on: the start of the first block
// that holds something else (or of the short rest), moved back to the lead
// byte of a sequence that the block before left open.
size_t passWellFormedBlocks(const unsigned char* data, size_t size, bool& sawSequence) {
  const __m128i zero = _mm_setzero_si128();
  __m128i carried = zero;  // the continuations that leads of the block before require here
  size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    // Bytes from 0xF8 on count as leads here too; they fail the block below.
    const __m128i lead = bytesWhere(block, 0xC0, 0xC0);
    const __m128i longLead = bytesWhere(block, 0xE0, 0xE0);  // of three and four bytes
    const __m128i lead4 = bytesWhere(block, 0xF8, 0xF0);
    const __m128i required = _mm_or_si128(
        carried, _mm_or_si128(_mm_slli_si128(lead, 1), _mm_or_si128(_mm_slli_si128(longLead, 2),
                                                                     _mm_slli_si128(lead4, 3))));
    // Zero, the overlong leads C0 and C1, and leads of values above U+10FFFF.
    const __m128i aboveF4 = _mm_cmpeq_epi8(_mm_max_epu8(block, _mm_set1_epi8(static_cast<char>(0xF5))), block);
    const __m128i odd =
        _mm_or_si128(_mm_cmpeq_epi8(block, zero), _mm_or_si128(bytesWhere(block, 0xFE, 0xC0), aboveF4));
    const __m128i wrong = _mm_xor_si128(required, bytesWhere(block, 0xC0, 0x80));
    if (_mm_movemask_epi8(_mm_or_si128(odd, wrong))) break;
    const __m128i narrowLead = _mm_or_si128(_mm_or_si128(bytesEqual(block, 0xE0), bytesEqual(block, 0xED)),
                                            _mm_or_si128(bytesEqual(block, 0xF0), bytesEqual(block, 0xF4)));
    const int narrow = _mm_movemask_epi8(narrowLead);
    if (narrow && !narrowLeadsWellFormed(data + i, narrow, size - i)) break;
    carried = _mm_or_si128(_mm_srli_si128(lead, 15),
                           _mm_or_si128(_mm_srli_si128(longLead, 14), _mm_srli_si128(lead4, 13)));
    if (_mm_movemask_epi8(block)) sawSequence = true;
  }
  if (!_mm_movemask_epi8(carried)) return i;
  while (isContinuation(data[i - 1])) --i;
  return i - 1;
}

int walkMultiByte(const Bytes& b) {
  static const ByteClasses classes;
  const unsigned char* data = b.data;
  bool sawSequence = false;
  size_t i = passWellFormedBlocks(data, b.size, sawSequence);
  while (true) {
    if (i < b.size && data[i] < 0x80) i = skipPlainAscii(data, i, b.size);
    const ByteClass kind = classes.of[b[i]];
    switch (kind) {
      case END: return sawSequence ? ENCODING_UTF8 : ENCODING_ANSI;
      case DOS_LATIN1: return CODE_PAGE_DOS_LATIN1;
      case LATIN9: return CODE_PAGE_LATIN9;
      case NOT_UTF8: return ENCODING_ANSI;
      default: break;
    }
    // Anything but well-formed UTF-8 falls through to the ANSI code page,
    // which keeps every byte as it is.
    const int length = utf8SequenceLength(data + i, b.size - i);
    if (length == 0) return ENCODING_ANSI;
    sawSequence = true;
    i += length;
  }
}

}  // namespace

int detectEncoding(const unsigned char* data, size_t size) {
  const Bytes b{data, size};
  if (b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF) return ENCODING_UTF8_BOM;
  if (b[0] == 0xFF && b[1] == 0xFE) return ENCODING_UTF16LE_BOM;
  if (b[0] == 0xFE && b[1] == 0xFF) return ENCODING_UTF16BE_BOM;
  if (size >= 2 && b[1] == 0 && b[3] == 0 && b[5] == 0) return ENCODING_UTF16LE;
  if (size >= 2 && b[0] == 0 && b[2] == 0 && b[4] == 0) return ENCODING_UTF16BE;
  if (b[0] == 0) return ENCODING_ANSI;
  return walkMultiByte(b);
}
