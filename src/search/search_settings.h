// What the search dialog last confirmed, for the life of the process.
#pragma once
#include <optional>
#include <string>

#include "search/string_list.h"

struct SearchSettings {
  std::optional<std::wstring> searchText;  // none until a search is confirmed
  std::optional<std::wstring> replaceText;
  bool caseSensitive = false;
  bool useRegex = false;
  StringList searchHistory;   // distinct texts, newest first
  StringList replaceHistory;
};

extern SearchSettings searchSettings;
