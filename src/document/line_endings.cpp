#include "document/line_endings.h"

#include "document/encoding_table.h"

namespace {

const wchar_t* breakFor(int target) {
  switch (target) {
    case LINE_ENDING_LF: return L"\n";
    case LINE_ENDING_CR: return L"\r";
  }
  return L"\r\n";
}

// Grows by half at a time, as a document's breaks rarely need more.
void makeRoom(std::wstring& out, size_t extra) {
  size_t needed = out.size() + extra;
  if (needed <= out.capacity()) return;
  size_t capacity = out.capacity();
  while (capacity < needed) capacity = capacity * 3 / 2 + 1;
  out.reserve(capacity);
}

}  // namespace

int detectLineEnding(const std::wstring& text) {
  const size_t at = text.find_first_of(L"\r\n");
  if (at == std::wstring::npos) return LINE_ENDING_CRLF;
  if (text[at] == L'\n') return LINE_ENDING_LF;
  return at + 1 < text.size() && text[at + 1] == L'\n' ? LINE_ENDING_CRLF : LINE_ENDING_CR;
}

std::wstring convertLineEndings(std::wstring text, int target, int* detected) {
  if (detected) *detected = detectLineEnding(text);
  const std::wstring lineBreak = breakFor(target);
  std::wstring out;
  out.reserve(static_cast<size_t>(text.size() * 1.075 + 10));
  const wchar_t* units = text.data();
  const size_t length = text.size();
  size_t runStart = 0;
  for (size_t i = 0; i < length; ++i) {
    const wchar_t unit = units[i];
    if (unit > L'\r' || (unit != L'\r' && unit != L'\n')) continue;
    makeRoom(out, i - runStart + lineBreak.size());
    out.append(units + runStart, i - runStart);
    out.append(lineBreak);
    if (unit == L'\r' && i + 1 < length && units[i + 1] == L'\n') ++i;
    runStart = i + 1;
  }
  makeRoom(out, length - runStart);
  out.append(units + runStart, length - runStart);
  return out;
}
