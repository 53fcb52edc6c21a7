// Find previous against Find next and against a bare scan of the same text,
// all in one run: 10 M UTF-16 units of lower-case words on lines, searched
// from one end to the other for texts that are not in it (so each search
// covers the whole text). The bare scan looks for one absent unit a unit at
// a time; every figure is printed as a ratio to it.
// Run by hand: wine build/benchmarks/search/bench_find_previous.exe
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "search/plain_search.h"
#include "search/text_regex.h"

namespace {

constexpr int DOCUMENT_UNITS = 10'000'000;
constexpr int RUNS = 7;

// Words of the letters a to p, blanks, and CR LF about every 60 units.
std::wstring makeDocument() {
  std::mt19937 random(5);
  std::wstring text;
  text.reserve(DOCUMENT_UNITS);
  while (text.size() < DOCUMENT_UNITS) {
    const int roll = random() % 60;
    if (roll == 0)
      text += L"\r\n";
    else if (roll < 10)
      text += L' ';
    else
      text += static_cast<wchar_t>(L'a' + random() % 16);
  }
  text.resize(DOCUMENT_UNITS);
  return text;
}

double bestMs(const std::function<void()>& work) {
  double best = 1e30;
  for (int run = 0; run < RUNS; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void row(const char* what, double ms, double bare) {
  std::printf("%-64s %8.2f ms  %6.2fx bare\n", what, ms, ms / bare);
}

}  // namespace

int main() {
  const std::wstring document = makeDocument();
  const int size = static_cast<int>(document.size());
  volatile long sink = 0;
  const double bare = bestMs([&] {
    sink = sink + static_cast<long>(std::find(document.begin(), document.end(), L'z') - document.begin());
  });
  std::printf("document: %d UTF-16 units, best of %d runs\n\n", size, RUNS);
  row("bare scan for an absent unit, a unit at a time (baseline)", bare, bare);
  const struct {
    const wchar_t* pattern;
    bool caseSensitive;
    const char* what;
  } plain[] = {
      {L"zq", true, "\"zq\", case-sensitive (first unit absent)"},
      {L"ZQ", false, "\"ZQ\", ignoring case"},
      {L"az", true, "\"az\", case-sensitive (first unit in every 20th place)"},
      {L"AZ", false, "\"AZ\", ignoring case"},
  };
  for (const auto& c : plain) {
    std::printf("\nplain %s\n", c.what);
    const double next = bestMs([&] { sink = sink + findPlain(document, c.pattern, 0, c.caseSensitive); });
    const double previous =
        bestMs([&] { sink = sink + findPlainBefore(document, c.pattern, size, c.caseSensitive); });
    row("  Find next from the start", next, bare);
    row("  Find previous from the end", previous, bare);
    std::printf("  %-62s %6.2fx\n", "Find previous / Find next", previous / next);
  }
  for (const wchar_t* pattern : {L"zq", L"a[q-z]"}) {
    std::printf("\nregular expression %ls\n", pattern);
    const double next =
        bestMs([&] { sink = sink + regexFind(pattern, document, 0, true); });
    const double previous = bestMs([&] {
      auto found = regexFindBefore(pattern, document, size, true);
      sink = sink + (found && *found ? (*found)->start : -1);
    });
    row("  Find next from the start", next, bare);
    row("  Find previous from the end", previous, bare);
    std::printf("  %-62s %6.2fx\n", "Find previous / Find next", previous / next);
  }
  std::printf("\n(check sum %ld)\n", static_cast<long>(sink));
  return 0;
}
