#include "search/replace_loop.h"

#include <algorithm>

namespace {

// Where the search goes on after an empty match at position: one character
// on, and a CR LF is one character (nothing is ever put between its halves).
int stepOverCharacter(std::string_view bytes, int position) {
  const bool lineBreak = position + 1 < static_cast<int>(bytes.size()) &&
                         bytes[position] == '\r' && bytes[position + 1] == '\n';
  return position + (lineBreak ? 2 : 1);
}

template <class Unit, class Producer>
std::basic_string<Unit> replaceLoop(const pcre* compiled, std::string_view bytes,
                                    std::basic_string_view<Unit> units, int start,
                                    const Producer& producer, int* countOut) {
  std::basic_string<Unit> result;
  int count = 0;
  int copied = 0;  // units before this index are already in the result
  const int length = static_cast<int>(bytes.size());
  int next = start;
  while (next <= length) {
    const RegexMatch match = regexExecute(compiled, bytes, next);
    if (!match.found()) break;
    const int matchStart = std::clamp(match.start(), copied, length);
    const int matchEnd = std::clamp(match.end(), matchStart, length);
    std::optional<std::basic_string<Unit>> replacement = producer(units, match);
    if (!replacement) {
      next = matchStart + 1;
      continue;
    }
    if (result.empty()) result.reserve(units.size());
    result.append(units.substr(copied, matchStart - copied));
    result.append(*replacement);
    copied = matchEnd;
    ++count;
    next = matchEnd > matchStart ? matchEnd : stepOverCharacter(bytes, matchEnd);
  }
  result.append(units.substr(std::min<size_t>(copied, units.size())));
  if (countOut) *countOut = count;
  return result;
}

template <class Unit>
std::basic_string<Unit> expandReferences(std::basic_string_view<Unit> subject,
                                         const RegexMatch& match,
                                         std::basic_string_view<Unit> replacementTemplate) {
  std::basic_string<Unit> buffer(replacementTemplate);
  for (int digit = 0; digit <= 9 && (digit == 0 || digit < match.result); ++digit) {
    const Unit reference[2] = {Unit('$'), static_cast<Unit>('0' + digit)};
    const std::basic_string_view<Unit> wanted(reference, 2);
    for (size_t at = buffer.find(wanted); at != buffer.npos; at = buffer.find(wanted, at)) {
      if (at > 0 && buffer[at - 1] == Unit('\\')) {
        buffer.erase(at - 1, 1);
        at += 1;  // after the digit, which moved one place down
        continue;
      }
      const int groupStart = match.vector[2 * digit], groupEnd = match.vector[2 * digit + 1];
      std::basic_string_view<Unit> group;
      if (groupStart >= 0 && groupEnd >= groupStart &&
          groupEnd <= static_cast<int>(subject.size()))
        group = subject.substr(groupStart, groupEnd - groupStart);
      buffer.replace(at, 2, group);
      at += group.size();
    }
  }
  return buffer;
}

}  // namespace

std::string runReplaceLoop(const pcre* compiled, std::string_view subject, int start,
                           const ByteProducer& producer, int* countOut) {
  return replaceLoop<char>(compiled, subject, subject, start, producer, countOut);
}

std::wstring runReplaceLoop(const pcre* compiled, std::string_view matcherBytes,
                            std::wstring_view units, int start, const WideProducer& producer,
                            int* countOut) {
  return replaceLoop<wchar_t>(compiled, matcherBytes, units, start, producer, countOut);
}

std::string expandTemplate(std::string_view subject, const RegexMatch& match,
                           std::string_view replacementTemplate) {
  return expandReferences<char>(subject, match, replacementTemplate);
}

std::wstring expandTemplate(std::wstring_view subject, const RegexMatch& match,
                            std::wstring_view replacementTemplate) {
  return expandReferences<wchar_t>(subject, match, replacementTemplate);
}
