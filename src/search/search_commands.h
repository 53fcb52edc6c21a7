// Find next, find previous and replace-all on the document.
#pragma once
#include <string_view>

void findNext();
void findPrevious();
// Replace all in the selection, or in the whole document when nothing is
// selected, with the search settings (the dialog's replace request).
void replaceAllRequest();
// Replaces every match inside [rangeStart, rangeEnd) of the document; a
// negative bound takes the current selection. keptStart..keptEnd is the
// selection the user had: when it was not empty the new text stays
// selected, else the caret goes back there. One undo step of its own.
void replaceAllInRange(int rangeStart, int rangeEnd, int keptStart, int keptEnd,
                       std::wstring_view pattern, std::wstring_view replacement,
                       bool caseSensitive, bool useRegex);
