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

bool isContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Eight bytes at once while they are all ASCII and none is zero: most text
// is, and the walk only has decisions to make at the other bytes.
size_t skipPlainAscii(const Bytes& b, size_t i) {
  constexpr std::uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;
  while (i + 8 <= b.size) {
    std::uint64_t word;
    std::memcpy(&word, b.data + i, 8);
    if ((word & highs) || ((word - ones) & ~word & highs)) break;
    i += 8;
  }
  return i;
}

int walkMultiByte(const Bytes& b) {
  bool sawSequence = false;
  size_t i = 0;
  while (true) {
    i = skipPlainAscii(b, i);
    const unsigned char c = b[i];
    if (c == 0) return sawSequence ? ENCODING_UTF8 : ENCODING_ANSI;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if (c >= 0x81 && c <= 0x90) return CODE_PAGE_DOS_LATIN1;
    if (c == 0xA4) return CODE_PAGE_LATIN9;
    if (isContinuation(c) || c > 0xF7) return ENCODING_ANSI;
    const size_t following = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
    for (size_t k = 1; k <= following; ++k)
      if (!isContinuation(b[i + k])) return ENCODING_ANSI;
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
