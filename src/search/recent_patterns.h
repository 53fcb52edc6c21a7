// The last few patterns compiled, kept for every thread: Find next and a
// script's loop run the same pattern again and again.
#pragma once
#include <functional>
#include <string>

#include "search/regex_match.h"

struct PatternKey {
  std::string text;
  int options = 0;
  MatchEngine engine = MatchEngine::FASTEST;

  bool operator==(const PatternKey&) const = default;
};

// The pattern kept for key, or else the one compile makes, which is then
// kept in place of the one least recently asked for (unless it is null).
SharedPattern recentOrCompiled(const PatternKey& key, const std::function<SharedPattern()>& compile);
