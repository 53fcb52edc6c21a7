#include "script/text_alignment.h"

#include <algorithm>

namespace {

// The furthest x reached on each diagonal k = x - y after d edits, for the
// diagonals -d - 1 to d + 1, kept for every d to walk the path back.
struct Frontier {
  int d;
  std::vector<int> x;
  int at(int k) const { return x[static_cast<size_t>(k + d + 1)]; }
};

// Whether the step to diagonal k after d edits comes down from k + 1 (an
// insertion into a) rather than right from k - 1 (a removal).
bool fromAbove(const Frontier& previous, int d, int k) {
  return k == -d || (k != d && previous.at(k - 1) < previous.at(k + 1));
}

std::vector<SharedRun> runsOfPath(const std::vector<Frontier>& frontiers, int n, int m) {
  std::vector<SharedRun> runs;
  int x = n, y = m;
  for (int d = static_cast<int>(frontiers.size()) - 1; d >= 0; --d) {
    const Frontier& previous = frontiers[d];
    const int k = x - y;
    const int previousK = fromAbove(previous, d, k) ? k + 1 : k - 1;
    const int startX = d == 0 ? 0 : previous.at(previousK);
    const int startY = d == 0 ? 0 : startX - previousK;
    // The diagonal run that ends at (x, y) begins where the edit put the path.
    const int snakeStartX = d == 0 ? 0 : (previousK == k + 1 ? startX : startX + 1);
    if (x > snakeStartX)
      runs.push_back({static_cast<size_t>(snakeStartX), static_cast<size_t>(snakeStartX - k),
                      static_cast<size_t>(x - snakeStartX)});
    x = startX;
    y = startY;
  }
  std::reverse(runs.begin(), runs.end());
  return runs;
}

}  // namespace

std::optional<std::vector<SharedRun>> sharedRuns(size_t a, size_t b, const std::function<bool(size_t, size_t)>& same,
                                                 int maxEdits, size_t maxSteps) {
  const int n = static_cast<int>(a), m = static_cast<int>(b);
  const int most = std::min(n + m, maxEdits);
  std::vector<Frontier> frontiers;
  Frontier current{0, {0, 0, 0}};
  size_t steps = 0;
  for (int d = 0; d <= most; ++d) {
    frontiers.push_back(current);
    const Frontier& previous = frontiers.back();
    Frontier next{d + 1, std::vector<int>(static_cast<size_t>(2 * d + 5), 0)};
    for (int k = -d; k <= d; k += 2) {
      int x = d == 0 ? 0 : (fromAbove(previous, d, k) ? previous.at(k + 1) : previous.at(k - 1) + 1);
      int y = x - k;
      while (x < n && y < m && same(static_cast<size_t>(x), static_cast<size_t>(y))) {
        ++x;
        ++y;
        if (++steps > maxSteps) return std::nullopt;
      }
      if (++steps > maxSteps) return std::nullopt;
      next.x[static_cast<size_t>(k + d + 2)] = x;
      if (x >= n && y >= m) return runsOfPath(frontiers, n, m);
    }
    current = std::move(next);
  }
  return std::nullopt;
}
