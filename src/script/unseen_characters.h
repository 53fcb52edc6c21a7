// Characters that script text cannot carry. In the ANSI code page these are
// the characters it has no exact byte for (the conversion puts its default
// character or a best-fit look-alike there); under UTF-8, halves of surrogate
// pairs that stand alone. No script ever sees them, so no script write may
// replace them (unseen_merge.h).
#pragma once
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

struct UnitRange {
  int start;
  int end;  // exclusive
};

// The ranges of the units that script text cannot carry, in order, each
// moved by offset (where the units lie in their control).
std::vector<UnitRange> unseenRanges(const wchar_t* units, size_t length, int offset = 0);

// The refusal of a write that would replace these ranges of units, naming
// their characters.
std::string unseenRefusal(std::wstring_view units, const std::vector<UnitRange>& ranges);
