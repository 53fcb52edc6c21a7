/*
 * Runs the document benchmark and supplies its timers, which subtract two performance counter
 * readings around a call.
 */
#include <windows.h>

#include <cstdio>

#include "benchmark.h"

namespace {

double counterMilliseconds() {
  // Queried once, since the counter's frequency stays fixed while the system runs.
  static LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart * 1000.0 / frequency.QuadPart;
}

}  // namespace

double millisecondsOnce(const std::function<void()>& run) {
  const double start = counterMilliseconds();
  run();
  return counterMilliseconds() - start;
}

double bestMilliseconds(const std::function<void()>& run, int runs) {
  // Larger than a real timing, so the first run replaces it.
  double best = 1e300;
  for (int i = 0; i < runs; ++i) {
    const double time = millisecondsOnce(run);
    if (time < best) best = time;
  }
  return best;
}

int main() {
  benchmarkDocuments();
  return 0;
}
