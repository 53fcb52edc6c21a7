// Times replace-all and find previous on a 10 MB document with 200,000 matches
// of a one-letter pattern, against one bare pcre_exec pass over the same bytes.
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "search/matcher_text.h"
#include "search/plain_search.h"
#include "search/regex_match.h"
#include "search/replace_loop.h"
#include "search/text_regex.h"

namespace {

constexpr int DOCUMENT_UNITS = 10'000'000;
constexpr int MATCH_SPACING = 50;  // 200,000 matches
constexpr int RUNS = 5;

// Lower-case words and lines of 50 units, with a q every MATCH_SPACING units.
std::wstring makeDocument() {
  std::mt19937 random(7);
  std::wstring text(DOCUMENT_UNITS, L' ');
  for (int i = 0; i < DOCUMENT_UNITS; ++i) {
    if (i % MATCH_SPACING == MATCH_SPACING - 1) {
      text[i] = L'q';
    } else if (i % MATCH_SPACING == 20) {
      text[i] = L'\r';
      text[++i] = L'\n';
    } else if (random() % 6 != 0) {
      text[i] = static_cast<wchar_t>(L'a' + random() % 16);  // a..p, never q
    }
  }
  return text;
}

// Best of RUNS, in milliseconds.
double timeMs(const std::function<void()>& work) {
  double best = 1e30;
  for (int run = 0; run < RUNS; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void report(const char* what, double ms, double baseline) {
  std::printf("%-70s %7.1f ms  %5.2fx\n", what, ms, ms / baseline);
}

}  // namespace

int main() {
  const std::wstring document = makeDocument();
  const std::string bytes = toMatcherBytes(document);
  CompiledPattern compiled = compileEditorPattern("q", true);
  long sink = 0;

  int matches = 0;
  const double barePass = timeMs([&] {
    matches = 0;
    int vector[MATCH_VECTOR_SIZE];
    for (int from = 0;
         pcre_exec(compiled.get(), nullptr, bytes.data(), static_cast<int>(bytes.size()), from,
                   PCRE_NEWLINE_CRLF, vector, MATCH_VECTOR_SIZE) >= 0;
         from = vector[1])
      ++matches;
  });
  std::printf("document: %d UTF-16 units, %d matches of q, best of %d runs\n\n",
              DOCUMENT_UNITS, matches, RUNS);
  report("bare pcre_exec pass visiting every match (baseline)", barePass, barePass);

  const ByteProducer expand = [](std::string_view subject, const RegexMatch& match) {
    return std::optional<std::string>(expandTemplate(subject, match, "Q"));
  };
  int count = 0;
  report("runReplaceLoop on the bytes, template Q",
         timeMs([&] { sink += runReplaceLoop(compiled.get(), bytes, 0, expand, &count).size(); }),
         barePass);
  report("regexReplaceAll on the UTF-16 text (conversion included)",
         timeMs([&] { sink += regexReplaceAll(L"q", L"Q", document, true)->size(); }), barePass);
  report("  of which converting the text for the matcher",
         timeMs([&] { sink += toMatcherBytes(document).size(); }), barePass);
  const WideProducer expandWide = [](std::wstring_view subject, const RegexMatch& match) {
    return std::optional<std::wstring>(expandTemplate(subject, match, L"Q"));
  };
  report("  of which the replace loop building the UTF-16 result",
         timeMs([&] { sink += runReplaceLoop(compiled.get(), bytes, document, 0, expandWide).size(); }),
         barePass);
  report("replaceAllPlain on the UTF-16 text",
         timeMs([&] { sink += replaceAllPlain(L"q", L"Q", document, true).size(); }), barePass);

  // Under Wine every first touch of a fresh page is a fault, and in some
  // virtual machines a costly one; the UTF-16 replace-all needs 30 MB of new
  // buffers (matcher bytes and result), the byte loop 10 MB.
  report("for scale: allocating and filling a fresh 10 MB block",
         timeMs([&] { sink += std::string(10'000'000, 'x').size(); }), barePass);
  report("for scale: allocating and filling a fresh 20 MB block",
         timeMs([&] { sink += std::wstring(10'000'000, L'x').size(); }), barePass);

  std::printf("\n");
  const double wholePass = timeMs([&] { sink += regexFind(L"z", document, 0, true); });
  report("regexFind of an absent letter (a Find next over the whole text)", wholePass, barePass);
  report("findPlain of an absent letter (a plain Find next over the whole text)",
         timeMs([&] { sink += findPlain(document, L"z", 0, true); }), barePass);
  const double findNext =
      timeMs([&] { sink += regexFind(L"q", document, 0, true); });
  report("regexFind from the start (one Find next)", findNext, barePass);
  const double findPrevious = timeMs(
      [&] { sink += regexFindBefore(L"q", document, DOCUMENT_UNITS, true)->start; });
  report("regexFindBefore from the end (Find previous)", findPrevious, barePass);
  std::printf("%-70s %7s     %5.2fx\n", "  Find previous / Find next over the whole text", "",
              findPrevious / wholePass);
  report("findPlain from the start (one plain Find next)",
         timeMs([&] { sink += findPlain(document, L"q", 0, true); }), barePass);
  report("findPlainBefore from the end (plain Find previous)",
         timeMs([&] { sink += findPlainBefore(document, L"q", DOCUMENT_UNITS, true); }),
         barePass);
  std::printf("\n(replacements: %d)\n", count);
  std::printf("(check sum %ld)\n", sink);
  return 0;
}
