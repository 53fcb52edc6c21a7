// Times the match engine on large documents, machine code (PCRE's JIT)
// against PCRE's interpreter, each figure a ratio to a bare scan measured in
// the same run: one bare pcre_exec pass by the interpreter over the same
// bytes, as the editor matched before it ran patterns as machine code.
//   - replace-all and find on 10 M units with 200,000 matches of q;
//   - a find over 64 M units with a repeated group, (\w+\s)+x, whose one
//     match ends the document.
// Run by hand: wine build/benchmarks/search/bench_search.exe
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
constexpr int LARGEST_UNITS = 64 << 20;
constexpr int RUNS = 5;
constexpr int LARGEST_RUNS = 2;

constexpr MatchEngine MACHINE_CODE = MatchEngine::FASTEST;
constexpr MatchEngine INTERPRETER = MatchEngine::INTERPRETER;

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

// Lines of words of one to nine letters a..p and single spaces, about 70
// units a line, the last word of the document an x.
std::wstring makeLargestDocument() {
  std::mt19937 random(11);
  std::wstring text;
  text.reserve(LARGEST_UNITS);
  int line = 0;
  while (text.size() + 12 < static_cast<size_t>(LARGEST_UNITS)) {
    for (int n = 1 + random() % 9; n > 0; --n) text += static_cast<wchar_t>(L'a' + random() % 16);
    line += 1;
    if (line % 12 == 0)
      text += L"\r\n";
    else
      text += L' ';
  }
  while (text.size() < static_cast<size_t>(LARGEST_UNITS) - 2) text += L'a';  // one last word
  text += L" x";
  return text;
}

// Best of runs, in milliseconds.
double timeMs(const std::function<void()>& work, int runs = RUNS) {
  double best = 1e30;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(
                              std::chrono::steady_clock::now() - start).count());
  }
  return best;
}

void report(const char* what, double ms, double baseline) {
  std::printf("%-72s %8.1f ms  %6.2fx\n", what, ms, ms / baseline);
}

// Every match of compiled in bytes, one pcre_exec each.
int visitEveryMatch(const CompiledPattern& compiled, std::string_view bytes) {
  int matches = 0;
  SubjectMatcher matcher(&compiled, bytes);
  for (RegexMatch match = matcher.find(0); match.found(); match = matcher.find(match.end()))
    ++matches;
  return matches;
}

long benchmarkReplaceAll(const std::wstring& document, const std::string& bytes, double barePass) {
  long sink = 0;
  const ByteProducer expand = [](std::string_view subject, const RegexMatch& match) {
    return std::optional<std::string>(expandTemplate(subject, match, "Q"));
  };
  const WideProducer expandWide = [](std::wstring_view subject, const RegexMatch& match) {
    return std::optional<std::wstring>(expandTemplate(subject, match, L"Q"));
  };
  for (MatchEngine engine : {MACHINE_CODE, INTERPRETER}) {
    const char* name = engine == MACHINE_CODE ? "machine code" : "interpreter";
    SharedPattern compiled = compileEditorPattern("q", true, engine);
    char what[100];
    std::snprintf(what, sizeof what, "pcre_exec pass visiting every match, with limits, %s", name);
    report(what, timeMs([&] { sink += visitEveryMatch(*compiled, bytes); }), barePass);
    std::snprintf(what, sizeof what, "runReplaceLoop on the bytes, template Q, %s", name);
    report(what, timeMs([&] {
             sink += runReplaceLoop(compiled.get(), bytes, 0, expand)->size();
           }), barePass);
    std::snprintf(what, sizeof what, "regexReplaceAll, UTF-16 text to UTF-16 text, %s", name);
    report(what, timeMs([&] {
             sink += regexReplaceAll(L"q", L"Q", document, true, nullptr, engine)->size();
           }), barePass);
    report("  of which the replace loop building the UTF-16 result", timeMs([&] {
             sink += runReplaceLoop(compiled.get(), bytes, document, 0, expandWide)->size();
           }), barePass);
  }
  // A pattern that is more than a letter: the matcher's own work grows.
  for (MatchEngine engine : {MACHINE_CODE, INTERPRETER}) {
    char what[100];
    std::snprintf(what, sizeof what, "regexReplaceAll of (\\w+)q by $1Q, UTF-16 to UTF-16, %s",
                  engine == MACHINE_CODE ? "machine code" : "interpreter");
    report(what, timeMs([&] {
             sink += regexReplaceAll(L"(\\w+)q", L"$1Q", document, true, nullptr, engine)->size();
           }), barePass);
  }
  report("  of which converting the text for the matcher (either engine)",
         timeMs([&] { sink += toMatcherBytes(document).size(); }), barePass);
  report("replaceAllPlain on the UTF-16 text",
         timeMs([&] { sink += replaceAllPlain(L"q", L"Q", document, true).size(); }), barePass);
  // Under Wine every first touch of a fresh page is a fault, and in some
  // virtual machines a costly one; the UTF-16 replace-all needs 30 MB of new
  // buffers (matcher bytes and result), the byte loop 10 MB.
  report("for scale: allocating and filling a fresh 10 MB block",
         timeMs([&] { sink += std::string(10'000'000, 'x').size(); }), barePass);
  report("for scale: allocating and filling a fresh 20 MB block",
         timeMs([&] { sink += std::wstring(10'000'000, L'x').size(); }), barePass);
  return sink;
}

long benchmarkFinds(const std::wstring& document, double barePass) {
  long sink = 0;
  for (MatchEngine engine : {MACHINE_CODE, INTERPRETER}) {
    const char* name = engine == MACHINE_CODE ? "machine code" : "interpreter";
    char what[100];
    std::snprintf(what, sizeof what, "regexFind of an absent letter (Find next over it all), %s", name);
    const double wholePass =
        timeMs([&] { sink += regexFind(L"z", document, 0, true, nullptr, nullptr, engine); });
    report(what, wholePass, barePass);
    std::snprintf(what, sizeof what, "regexFindBefore from the end (Find previous), %s", name);
    const double findPrevious = timeMs([&] {
      sink += (*regexFindBefore(L"q", document, DOCUMENT_UNITS, true, engine))->start;
    });
    report(what, findPrevious, barePass);
    std::printf("%-72s %8s     %6.2fx\n", "  Find previous / Find next over the whole text", "",
                findPrevious / wholePass);
  }
  report("findPlain of an absent letter (a plain Find next over the whole text)",
         timeMs([&] { sink += findPlain(document, L"z", 0, true); }), barePass);
  report("findPlainBefore from the end (plain Find previous)",
         timeMs([&] { sink += findPlainBefore(document, L"q", DOCUMENT_UNITS, true); }),
         barePass);
  return sink;
}

long benchmarkRepeatedGroup() {
  const std::wstring document = makeLargestDocument();
  const std::string bytes = toMatcherBytes(document);
  SharedPattern absent = compileEditorPattern("z", true, INTERPRETER);
  long sink = 0;
  const double barePass = timeMs(
      [&] { sink += regexExecute(absent.get(), bytes, 0).result; }, LARGEST_RUNS);
  std::printf("\ndocument: %d UTF-16 units of words on lines, one x at its end, best of %d runs\n\n",
              LARGEST_UNITS, LARGEST_RUNS);
  report("bare pcre_exec pass of an absent letter, interpreter (baseline)", barePass, barePass);
  for (MatchEngine engine : {MACHINE_CODE, INTERPRETER}) {
    const char* name = engine == MACHINE_CODE ? "machine code" : "interpreter";
    char what[100];
    int start = -1, end = -1, result = 0;
    std::snprintf(what, sizeof what, "regexFind of (\\w+\\s)+x, UTF-16 text, %s", name);
    report(what, timeMs([&] {
             result = regexFind(L"(\\w+\\s)+x", document, 0, true, &start, &end, engine);
           }, LARGEST_RUNS), barePass);
    if (result == REGEX_TOO_COMPLEX)
      std::printf("%-72s too complex: the call had its time\n", "  found");
    else
      std::printf("%-72s match %d..%d\n", "  found", start, end);
    sink += end;
  }
  return sink;
}

}  // namespace

int main() {
  const std::wstring document = makeDocument();
  const std::string bytes = toMatcherBytes(document);
  // The baseline is how the editor matched before machine code: the
  // interpreter, no study, the line break given at matching.
  SharedPattern interpreted = compileEditorPattern("q", true, INTERPRETER);
  int matches = 0;
  const double barePass = timeMs([&] {
    matches = 0;
    int vector[MATCH_VECTOR_SIZE];
    for (int from = 0;
         pcre_exec(interpreted->code.get(), nullptr, bytes.data(), static_cast<int>(bytes.size()),
                   from, PCRE_NEWLINE_CRLF, vector, MATCH_VECTOR_SIZE) >= 0;
         from = vector[1])
      ++matches;
  });
  std::printf("document: %d UTF-16 units, %d matches of q, best of %d runs\n\n", DOCUMENT_UNITS,
              matches, RUNS);
  report("bare pcre_exec pass visiting every match, interpreter (baseline)", barePass, barePass);
  long sink = benchmarkReplaceAll(document, bytes, barePass);
  std::printf("\n");
  sink += benchmarkFinds(document, barePass);
  sink += benchmarkRepeatedGroup();
  std::printf("\n(check sum %ld)\n", sink);
  return 0;
}
