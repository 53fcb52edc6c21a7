// How the 1-based, negative-from-the-end positions of scripts map onto the
// 0-based positions of edit and list controls. No value: the position names
// nothing in the control.
#pragma once
#include <optional>

// selStart / selEnd writes (p != 0): p > 0 is unit p - 1; p < 0 counts back
// from the end, -1 being the unit before the last. Never before the start.
int selectionOffset(int p, int length);
// insert / replace positions (p != 0): as above, but -1 is the end of the text.
int insertOffset(int p, int length);
// A line by script number: p > 0 line p - 1, p < 0 counted from the last line,
// 0 the caret's line.
std::optional<int> lineByNumber(int p, int lineCount, int caretLine);

// A list item to read or remove: p > 0 item p - 1, p < 0 counted from the end,
// 0 the last item.
std::optional<int> itemByNumber(int p, int count);
// Where add puts a new item: 0 appends, p > 0 makes it item p, p < 0 puts it
// before the -p-th item from the end. Kept within the list.
int insertionIndex(int p, int count);
// The item selectedIndex = p selects (p != 0).
std::optional<int> selectionIndex(int p, int count);
