/*
 * Inserts into and searches a StringList, growing its capacity field and the vector's reserve
 * together.
 */
#include "search/string_list.h"

#include <algorithm>

void insertString(StringList& list, int index, std::wstring_view text) {
  const int count = list.count();
  if (count == list.capacity) {
    list.capacity = list.capacity == 0 ? 3 : list.capacity * 3 / 2 + 1;
    list.items.reserve(list.capacity);
  }
  // With 3 items, -1 becomes 3 and appends, while -4 becomes 0 and prepends.
  if (index < 0) index += count + 1;
  index = std::clamp(index, 0, count);
  list.items.insert(list.items.begin() + index, std::wstring(text));
}

bool containsString(const StringList& list, std::wstring_view text) {
  return std::find(list.items.begin(), list.items.end(), text) != list.items.end();
}
