/*
 * Turns script positions into 0-based ones: the offset functions clamp at the start alone,
 * insertionIndex clamps at both ends, and the rest give no value when out of range.
 */
#include "script_objects/script_positions.h"

#include <algorithm>

namespace {

// Counted back from the end: -1 is count - 1.
int fromEnd(int p, int count) { return count + p; }

std::optional<int> within(int index, int count) {
  if (index < 0 || index >= count) return std::nullopt;
  return index;
}

}  // namespace

int selectionOffset(int p, int length) { return p > 0 ? p - 1 : std::max(0, fromEnd(p, length)); }

// The extra 1 moves -1 to the end: for length 5 it gives 5, where selectionOffset gives 4.
int insertOffset(int p, int length) { return p > 0 ? p - 1 : std::max(0, fromEnd(p, length) + 1); }

std::optional<int> lineByNumber(int p, int lineCount, int caretLine) {
  if (p == 0) return within(caretLine, lineCount);
  return within(p > 0 ? p - 1 : fromEnd(p, lineCount), lineCount);
}

std::optional<int> itemByNumber(int p, int count) {
  if (p == 0) return within(count - 1, count);
  return within(p > 0 ? p - 1 : fromEnd(p, count), count);
}

int insertionIndex(int p, int count) {
  if (p == 0) return count;
  // With 3 items, p = -1 gives 2 and p = 9 is clamped to 3, an append.
  return std::clamp(p > 0 ? p - 1 : fromEnd(p, count), 0, count);
}

std::optional<int> selectionIndex(int p, int count) {
  return within(p > 0 ? p - 1 : fromEnd(p, count), count);
}
