/*
 * Scans a text once for its LFs and answers line queries from the sorted list of starts. For the
 * document's control that list lives in one shared record, rebuilt on the first use after
 * forgetDocumentLines; other controls get a private list in each ControlLines. Every edit of the
 * document must therefore be followed by that call, or stale starts are served.
 */
#include "editing/line_index.h"

#include <emmintrin.h>

#include <algorithm>

#include "editing/edit_control.h"

namespace {

constexpr size_t BLOCK = 8;

// The first LF at or after from; the text's length when there is none.
size_t nextLineFeed(std::wstring_view text, size_t from) {
  const __m128i lineFeed = _mm_set1_epi16(L'\n');
  for (; from + BLOCK <= text.size(); from += BLOCK) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    const int found = _mm_movemask_epi8(_mm_cmpeq_epi16(block, lineFeed));
    // The mask holds two bits per unit: an LF in unit 3 sets bits 6 and 7, and 6 / 2 gives 3.
    if (found) return from + __builtin_ctz(found) / 2;
  }
  while (from < text.size() && text[from] != L'\n') ++from;
  return from;
}

struct KeptLines {
  bool valid = false;
  HWND control = nullptr;
  HLOCAL buffer = nullptr;
  size_t length = 0;
  LineIndex index;
};

KeptLines keptLines;

const KeptLines& documentLines(HWND control) {
  KeptLines& kept = keptLines;
  if (kept.valid && kept.control == control) return kept;
  LockedDocumentText text(control);
  kept.index = LineIndex(text.text());
  kept.control = control;
  kept.buffer = text.handle();
  kept.length = text.text().size();
  // A control that gives out no buffer is read afresh every time.
  kept.valid = kept.buffer != nullptr;
  return kept;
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
  size_t end = std::min<size_t>(starts_[line + 1] - 1, text.size());  // the LF
  // In "ab", CR, CR, LF the end moves from 4 to 2; the start bound protects empty lines.
  for (int cr = 0; cr < 2 && end > start && text[end - 1] == L'\r'; ++cr) --end;
  return text.substr(start, end - start);
}

ControlLines::ControlLines(HWND control) : index_(&own_) {
  if (control == editControl) {
    const KeptLines& kept = documentLines(control);
    if (kept.buffer)
      text_.emplace(kept.buffer, kept.length);
    else
      text_.emplace(control);
    // Points into the shared record, so a rebuild changes the index under a living object.
    index_ = &kept.index;
  } else {
    text_.emplace(control);
    own_ = LineIndex(text());
  }
}

void forgetDocumentLines() { keptLines.valid = false; }
