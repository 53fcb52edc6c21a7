/*
 * Checks placeClearOf against a table of windows, rectangles to keep clear of and exact expected
 * places, all within one fixed work area.
 */
#include "editing/window_placement.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// gtest would print a RECT as raw bytes, so failures show its edges through this.
std::string describe(const RECT& r) {
  return "{" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
         std::to_string(r.bottom) + "}";
}

// A work area of 1280 x 984 below a 40-pixel bar, and a dialog of 400 x 200.
TEST(WindowPlacement, FitsTheAreaAndStepsAsideFromWhatItMustNotCover) {
  const RECT area = {0, 40, 1280, 1024};
  const RECT dialog = {100, 100, 500, 300};
  const struct {
    const char* what;
    // With rows 900 to 920 avoided, a place below would end at 920 + 200 = 1120, past 1024, so the
    // top becomes 900 - 200 = 700. Avoiding 150 to 900 leaves 110 rows above and 124 below: the
    // dialog goes to the bottom edge, top 824, and still overlaps.
    RECT window, avoid, placed;
  } cases[] = {
      {"clear already", dialog, {0, 400, 1280, 420}, dialog},
      {"nothing to avoid", dialog, {}, dialog},
      {"over the avoided rows: below them", dialog, {0, 120, 1280, 140}, {100, 140, 500, 340}},
      {"no room below: above", {100, 850, 500, 1050}, {0, 900, 1280, 920}, {100, 700, 500, 900}},
      {"moved back on the screen first", {-300, 990, 100, 1190}, {0, 0, 1280, 10}, {0, 824, 400, 1024}},
      {"the screen's right edge", {1100, 100, 1500, 300}, {}, {880, 100, 1280, 300}},
      {"room on neither side: the larger one", dialog, {0, 150, 1280, 900}, {100, 824, 500, 1024}},
      {"room on neither side, more above", dialog, {0, 200, 1280, 900}, {100, 40, 500, 240}},
      {"larger than the screen", {-50, -50, 1450, 1200}, {}, area},
  };
  for (const auto& c : cases) {
    const RECT placed = placeClearOf(c.window, c.avoid, area);
    EXPECT_TRUE(EqualRect(&placed, &c.placed)) << c.what << ": " << describe(placed);
  }
}

}  // namespace
