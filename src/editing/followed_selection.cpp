/*
 * Carries a selection across a text change: narrowedChange trims a replacement to the units that
 * differ, and selectionAfter moves each end past that change.
 */
#include "editing/followed_selection.h"

#include <algorithm>

#include "editing/text_difference.h"

namespace {

// afterInserted: whether a position where units are put in moves after them.
int positionAfter(const UnitChange& change, int position, bool afterInserted) {
  const int growth = change.count - (change.end - change.start);
  if (position < change.start) return position;
  // A pure insertion leaves open which side the position belongs to, so the caller decides.
  if (change.start == change.end && position == change.start)
    return afterInserted ? position + change.count : position;
  if (position == change.start) return position;
  if (position >= change.end) return position + growth;
  // Inside replaced units the offset is kept but capped: with 10..20 becoming 4 units, 17 goes to
  // 14.
  return change.start + std::min(position - change.start, change.count);
}

}  // namespace

UnitChange narrowedChange(std::wstring_view text, int start, int end, std::wstring_view replacement) {
  end = std::clamp(end, 0, static_cast<int>(text.size()));
  start = std::clamp(start, 0, end);
  const SharedEnds ends = sharedEnds(text.substr(start, end - start), replacement);
  const int shared = static_cast<int>(ends.prefix + ends.suffix);
  return {start + static_cast<int>(ends.prefix), end - static_cast<int>(ends.suffix),
          static_cast<int>(replacement.size()) - shared};
}

Selection selectionAfter(const UnitChange& change, Selection selection) {
  if (selection.start == selection.end) {
    const int caret = positionAfter(change, selection.start, false);
    return {caret, caret};
  }
  // Units inserted at either edge stay outside: for 5..9, three put in at 5 give 8..12, at 9 still
  // 5..9.
  return {positionAfter(change, selection.start, true), positionAfter(change, selection.end, false)};
}
