#include "editing/line_index.h"

#include <emmintrin.h>

#include <algorithm>

#include "app/editor_state.h"

namespace {

constexpr size_t BLOCK = 8;

// The first LF at or after from; the text's length when there is none.
size_t nextLineFeed(std::wstring_view text, size_t from) {
  const __m128i lineFeed = _mm_set1_epi16(L'\n');
  for (; from + BLOCK <= text.size(); from += BLOCK) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(block, lineFeed));
    if (found) return from + __builtin_ctz(found) / 2;
  }
  while (from < text.size() && text[from] != L'\n') ++from;
  return from;
}

struct KeptLines {
  bool valid = false;
  HWND control = nullptr;
  size_t length = 0;
  LineIndex index;
};

KeptLines keptLines;

// The length is checked as well: a change that went unreported still cannot
// leave lines that run past the text.
const LineIndex& documentLines(HWND control, std::wstring_view text) {
  KeptLines& kept = keptLines;
  if (!kept.valid || kept.control != control || kept.length != text.size()) {
    kept.index = LineIndex(text);
    kept.control = control;
    kept.length = text.size();
    kept.valid = true;
  }
  return kept.index;
}

}  // namespace

LineIndex::LineIndex(std::wstring_view text) {
  starts_.push_back(0);
  for (size_t at = nextLineFeed(text, 0); at < text.size(); at = nextLineFeed(text, at + 1))
    starts_.push_back(static_cast<int>(at + 1));
}

int LineIndex::lineOf(int position) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
  return std::max(0, static_cast<int>(after - starts_.begin()) - 1);
}

std::wstring_view LineIndex::line(std::wstring_view text, int line) const {
  const size_t start = std::min<size_t>(starts_[line], text.size());
  if (line + 1 == count()) return text.substr(start);
  size_t end = starts_[line + 1] - 1;  // the LF
  for (int cr = 0; cr < 2 && end > start && text[end - 1] == L'\r'; ++cr) --end;
  return text.substr(start, end - start);
}

ControlLines::ControlLines(HWND control) : text_(control), index_(&own_) {
  if (control == editor.editControl)
    index_ = &documentLines(control, text());
  else
    own_ = LineIndex(text());
}

void forgetDocumentLines() { keptLines.valid = false; }
