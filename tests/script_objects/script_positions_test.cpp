/*
 * Checks how script positions, counted from one or backwards from the end as negative numbers,
 * become zero-based offsets, lines and list indexes. Tables of cases run through plain functions
 * that take a position and a length, with no window involved. What a number beyond the ends gives
 * depends on the function: a clamped index, no value, or a text offset left too large.
 */
#include <gtest/gtest.h>

#include <optional>

#include "script_objects/script_positions.h"

namespace {

// The text abc: three units; a control of four lines with the caret on the second.
TEST(ScriptPositions, EditPositionsCountFromOneAndBackFromTheEnd) {
  // At -1 the two differ: a selection starts before the last character, offset 2, while an
  // insertion goes after it, offset 3.
  const struct {
    int p, selection, insert;
  } cases[] = {
      {1, 0, 0}, {3, 2, 2}, {4, 3, 3}, {9, 8, 8},  // past the end: the control clamps
      {-1, 2, 3}, {-3, 0, 1}, {-4, 0, 0}, {-99, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(selectionOffset(c.p, 3), c.selection) << c.p;
    EXPECT_EQ(insertOffset(c.p, 3), c.insert) << c.p;
  }
}

TEST(ScriptPositions, LinesByNumberNameNothingOutsideTheText) {
  // 0 means the caret's line, here index 1.
  const struct {
    int p;
    std::optional<int> line;
  } cases[] = {
      {1, 0}, {4, 3}, {5, std::nullopt}, {0, 1}, {-1, 3}, {-4, 0}, {-5, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(lineByNumber(c.p, 4, 1), c.line) << c.p;
}

// The list a, b, c.
TEST(ScriptPositions, ListItemsForReadingAndRemoving) {
  const struct {
    int p;
    std::optional<int> item;
  } cases[] = {
      {1, 0}, {3, 2}, {4, std::nullopt}, {0, 2}, {-1, 2}, {-3, 0}, {-4, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(itemByNumber(c.p, 3), c.item) << c.p;
  EXPECT_EQ(itemByNumber(0, 0), std::nullopt) << "the last item of an empty list";
}

// 0 appends at index 3, and numbers too far out stop at an end: 10 gives 3, -10 gives 0.
TEST(ScriptPositions, InsertionIndexStaysInsideTheList) {
  const struct {
    int p, index;
  } cases[] = {
      {0, 3}, {1, 0}, {3, 2}, {4, 3}, {10, 3}, {-1, 2}, {-3, 0}, {-10, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(insertionIndex(c.p, 3), c.index) << c.p;
}

TEST(ScriptPositions, SelectionIndexNamesExistingItemsOnly) {
  const struct {
    int p;
    std::optional<int> index;
  } cases[] = {
      {1, 0}, {3, 2}, {4, std::nullopt}, {-1, 2}, {-3, 0}, {-4, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(selectionIndex(c.p, 3), c.index) << c.p;
}

}  // namespace
