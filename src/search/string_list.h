// A growing list of texts, as the search histories keep them.
#pragma once
#include <string>
#include <string_view>
#include <vector>

struct StringList {
  int capacity = 0;  // 0 until the first insertion, then 3, 5, 8, 13, 20, ...
  std::vector<std::wstring> items;

  int count() const { return static_cast<int>(items.size()); }
};

// Inserts a copy at index; a negative index counts from the end (-1 appends).
void insertString(StringList& list, int index, std::wstring_view text);
bool containsString(const StringList& list, std::wstring_view text);
