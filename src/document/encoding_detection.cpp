#include "document/encoding_detection.h"

#include <cstdint>
#include <cstring>

#include "document/encoding_table.h"

namespace {

constexpr int CODE_PAGE_DOS_LATIN1 = 850;
constexpr int CODE_PAGE_LATIN9 = 28605;

struct Bytes {
  const unsigned char* data;
  size_t size;
  unsigned char operator[](size_t i) const { return i < size ? data[i] : 0; }
};

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Eight bytes that are all ASCII and none of them zero: most text is, and
// the walk only has decisions to make at the other bytes.
bool plainAscii(const unsigned char* at) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  std::uint64_t word;
  std::memcpy(&word, at, 8);
  return !(word & highs) && !((word - ones) & ~word & highs);
}

// What each byte means to the walk, looked up rather than worked out per byte.
enum ByteClass : unsigned char { END, ASCII, LEAD2, LEAD3, LEAD4, DOS_LATIN1, LATIN9, NOT_UTF8 };

struct ByteClasses {
  ByteClass of[256];
  ByteClasses() {
    for (int c = 0; c < 256; ++c) {
      ByteClass kind = c == 0 ? END : c < 0x80 ? ASCII : NOT_UTF8;
      if (c >= 0xC0 && c <= 0xDF) kind = LEAD2;
      if (c >= 0xE0 && c <= 0xEF) kind = LEAD3;
      if (c >= 0xF0 && c <= 0xF7) kind = LEAD4;
      if (c >= 0x81 && c <= 0x90) kind = DOS_LATIN1;
      if (c == 0xA4) kind = LATIN9;
      of[c] = kind;
    }
  }
};

int walkMultiByte(const Bytes& b) {
  static const ByteClasses classes;
  const unsigned char* data = b.data;
  bool sawSequence = false;
  size_t i = 0;
  while (true) {
    while (i + 8 <= b.size && plainAscii(data + i)) i += 8;
    ByteClass kind;
    while ((kind = classes.of[b[i]]) == ASCII) ++i;
    switch (kind) {
      case END: return sawSequence ? ENCODING_UTF8 : ENCODING_ANSI;
      case DOS_LATIN1: return CODE_PAGE_DOS_LATIN1;
      case LATIN9: return CODE_PAGE_LATIN9;
      case NOT_UTF8: return ENCODING_ANSI;
      default: break;
    }
    const size_t following = kind - LEAD2 + 1;
    if (i + following < b.size) {
      // The common case: the whole sequence lies within the data.
      for (size_t k = 1; k <= following; ++k)
        if (!isContinuation(data[i + k])) return ENCODING_ANSI;
    } else {
      for (size_t k = 1; k <= following; ++k)
        if (!isContinuation(b[i + k])) return ENCODING_ANSI;
    }
    sawSequence = true;
    i += following + 1;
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
