#include "document/line_endings.h"

#include <emmintrin.h>

#include <algorithm>

#include "document/encoding_table.h"

namespace {

struct Break {
  const wchar_t* units;
  size_t length;
};

Break breakFor(int target) {
  switch (target) {
    case LINE_ENDING_LF: return {L"\n", 1};
    case LINE_ENDING_CR: return {L"\r", 1};
  }
  return {L"\r\n", 2};
}

// Grows by half at a time, as a document's breaks rarely need more.
void makeRoom(std::wstring& out, size_t extra) {
  const size_t needed = out.size() + extra;
  if (needed <= out.capacity()) return;
  size_t capacity = out.capacity();
  while (capacity < needed) capacity = capacity * 3 / 2 + 1;
  out.reserve(capacity);
}

wchar_t* writeBreak(LineBreakWriter& writer, int convention, const Break& lineBreak, wchar_t* to) {
  if (writer.detected < 0) writer.detected = convention;
  to[0] = lineBreak.units[0];
  if (lineBreak.length == 2) to[1] = lineBreak.units[1];
  return to + lineBreak.length;
}

// Pieces for converting a whole text, so the output is never over-sized by much.
constexpr size_t PIECE = 64 * 1024;

// Copies the units before the first that may need a decision (CR, LF or
// NUL, all at most '\r') and returns how many it copied. Whole blocks of
// eight are stored, so to must have room for eight units past the run.
size_t copyPlainRun(const wchar_t* from, size_t count, wchar_t* to) {
  const __m128i last = _mm_set1_epi16(L'\r'), zero = _mm_setzero_si128();
  size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), block);
    const int special = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(block, last), zero));
    if (special) return i + __builtin_ctz(special) / 2;
  }
  for (; i < count && from[i] > L'\r'; ++i) to[i] = from[i];
  return i;
}

}  // namespace

void appendConverted(LineBreakWriter& writer, const wchar_t* units, size_t count, std::wstring& out) {
  const Break lineBreak = breakFor(writer.target);
  // Room for the worst case, every unit a lone break growing to CR LF, left
  // unfilled: the string ends where the converted units do.
  const size_t start = out.size();
  makeRoom(out, 2 * count + 8);
  out.resize_and_overwrite(start + 2 * count + 8, [&](wchar_t* begin, size_t) {
    wchar_t* to = begin + start;
    size_t i = 0;
    if (writer.pendingCr && count > 0) {
      writer.pendingCr = false;
      const bool pair = units[0] == L'\n';
      to = writeBreak(writer, pair ? LINE_ENDING_CRLF : LINE_ENDING_CR, lineBreak, to);
      if (pair) i = 1;
    }
    while (true) {
      const size_t run = copyPlainRun(units + i, count - i, to);
      to += run;
      i += run;
      if (i == count) break;
      const wchar_t unit = units[i++];
      if (unit == L'\n') {
        to = writeBreak(writer, LINE_ENDING_LF, lineBreak, to);
      } else if (unit == L'\r') {
        if (i == count) {
          writer.pendingCr = true;
          break;
        }
        const bool pair = units[i] == L'\n';
        to = writeBreak(writer, pair ? LINE_ENDING_CRLF : LINE_ENDING_CR, lineBreak, to);
        if (pair) ++i;
      } else {
        if (unit == L'\0') writer.sawNul = true;
        *to++ = unit;
      }
    }
    return static_cast<size_t>(to - begin);
  });
}

int finishConverted(LineBreakWriter& writer, std::wstring& out) {
  if (writer.pendingCr) {
    writer.pendingCr = false;
    const size_t start = out.size();
    out.resize(start + 2);
    const wchar_t* end = writeBreak(writer, LINE_ENDING_CR, breakFor(writer.target), out.data() + start);
    out.resize(end - out.data());
  }
  return writer.detected < 0 ? LINE_ENDING_CRLF : writer.detected;
}

std::wstring convertLineEndings(std::wstring text, int target, int* detected) {
  LineBreakWriter writer;
  writer.target = target;
  std::wstring out;
  out.reserve(static_cast<size_t>(text.size() * 1.075 + 10) + 2 * PIECE);
  for (size_t start = 0; start < text.size(); start += PIECE)
    appendConverted(writer, text.data() + start, std::min(PIECE, text.size() - start), out);
  const int convention = finishConverted(writer, out);
  if (detected) *detected = convention;
  return out;
}
