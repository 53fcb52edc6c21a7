// Which parts two sequences share, in order: the runs a shortest edit from
// one to the other leaves in place.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

// a[aStart, aStart + length) equals b[bStart, bStart + length).
struct SharedRun {
  size_t aStart = 0;
  size_t bStart = 0;
  size_t length = 0;
};

// The shared runs of a (count a) and b (count b), in order, where same(i, j)
// says whether a[i] equals b[j]; no value when they differ by more than
// maxEdits insertions and removals, or the search would take more than
// maxSteps comparisons.
std::optional<std::vector<SharedRun>> sharedRuns(size_t a, size_t b, const std::function<bool(size_t, size_t)>& same,
                                                 int maxEdits, size_t maxSteps);
