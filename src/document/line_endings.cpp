#include "document/line_endings.h"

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

}  // namespace

void appendConverted(LineBreakWriter& writer, const wchar_t* units, size_t count, std::wstring& out) {
  const Break lineBreak = breakFor(writer.target);
  // Room for the worst case, every unit a lone break growing to CR LF; the
  // part not needed is cut off again below.
  const size_t start = out.size();
  makeRoom(out, 2 * count + 2);
  out.resize(start + 2 * count + 2);
  wchar_t* to = out.data() + start;
  size_t i = 0;
  if (writer.pendingCr && count > 0) {
    writer.pendingCr = false;
    const bool pair = units[0] == L'\n';
    to = writeBreak(writer, pair ? LINE_ENDING_CRLF : LINE_ENDING_CR, lineBreak, to);
    if (pair) i = 1;
  }
  for (; i < count; ++i) {
    const wchar_t unit = units[i];
    if (unit > L'\r') {  // one test keeps ordinary text on the fast path
      *to++ = unit;
    } else if (unit == L'\n') {
      to = writeBreak(writer, LINE_ENDING_LF, lineBreak, to);
    } else if (unit == L'\r') {
      if (i + 1 == count) {
        writer.pendingCr = true;
      } else {
        const bool pair = units[i + 1] == L'\n';
        to = writeBreak(writer, pair ? LINE_ENDING_CRLF : LINE_ENDING_CR, lineBreak, to);
        if (pair) ++i;
      }
    } else {
      if (unit == L'\0') writer.sawNul = true;
      *to++ = unit;
    }
  }
  out.resize(to - out.data());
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
