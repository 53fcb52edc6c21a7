// Where the user's selection stands after a change that someone else made
// to the text: on the same characters, so that the user's next key lands
// where it would have landed without the change.
#pragma once
#include <string_view>

#include "editing/edit_control.h"

// The units [start, end) of a text became count units.
struct UnitChange {
  int start = 0;
  int end = 0;
  int count = 0;
};

// What replacing [start, end) of text by replacement really changes: the
// units both share at their ends are left out.
UnitChange narrowedChange(std::wstring_view text, int start, int end, std::wstring_view replacement);

// Positions before the change stay, those after it move by its growth, and
// one inside the replaced units keeps its distance from their start, within
// the new ones. A caret where units are put in stays before them; a
// selection keeps the characters it held.
Selection selectionAfter(const UnitChange& change, Selection selection);
