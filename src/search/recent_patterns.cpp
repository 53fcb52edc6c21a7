/*
 * Keeps up to eight compiled patterns in one list shared by all threads, moving each one asked for
 * to the front so that the last entry is the one to drop.
 */
#include "search/recent_patterns.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

constexpr size_t KEPT_PATTERNS = 8;

struct RecentPatterns {
  std::mutex mutex;
  std::vector<std::pair<PatternKey, SharedPattern>> entries;  // most recent first
};

RecentPatterns& recentPatterns() {
  static RecentPatterns recent;
  return recent;
}

}  // namespace

SharedPattern recentOrCompiled(const PatternKey& key, const std::function<SharedPattern()>& compile) {
  RecentPatterns& recent = recentPatterns();
  std::lock_guard<std::mutex> hold(recent.mutex);
  auto& entries = recent.entries;
  auto kept = std::find_if(entries.begin(), entries.end(),
                           [&](const auto& entry) { return entry.first == key; });
  if (kept != entries.end()) {
    std::rotate(entries.begin(), kept, kept + 1);
    return entries.front().second;
  }
  // compile runs with the mutex held, so it must not call recentOrCompiled itself, and other
  // threads wait for it.
  SharedPattern compiled = compile();
  if (!compiled) return nullptr;
  if (entries.size() == KEPT_PATTERNS) entries.pop_back();
  entries.insert(entries.begin(), {key, compiled});
  return compiled;
}
