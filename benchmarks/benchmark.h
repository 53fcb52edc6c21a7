// Shared timing helpers of the benchmark program.
#pragma once
#include <functional>

// Milliseconds of the fastest of several runs.
double bestMilliseconds(const std::function<void()>& run, int runs = 5);
double millisecondsOnce(const std::function<void()>& run);

// One group of figures; each is defined in its own file.
void benchmarkDocuments();
