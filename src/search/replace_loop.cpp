/*
 * Builds a new string by running one matcher along a subject, asking the caller's producer about
 * each match and copying the text between replacements from the original units. Matching reads
 * bytes while copying reads units, so both views must have the same length: one offset indexes
 * both. The byte and wide entry points share a template, and overloads on the unit type switch
 * surrogate handling off for bytes. Template expansion stands apart from the loop and only reads
 * the match.
 */
#include "search/replace_loop.h"

#include <algorithm>

namespace {

// Whether position falls between the halves of a surrogate pair, which are
// one character. A script's string is bytes and has no such pairs.
bool betweenHalves(std::wstring_view units, int position) {
  return position > 0 && position < static_cast<int>(units.size()) &&
         (units[position - 1] & 0xFC00) == 0xD800 && (units[position] & 0xFC00) == 0xDC00;
}
bool betweenHalves(std::string_view, int) { return false; }

// The position one character on: a CR LF and a surrogate pair are one
// character each (nothing is ever put between their halves).
template <class Unit>
int nextCharacter(std::string_view bytes, std::basic_string_view<Unit> units, int position) {
  const bool lineBreak = position + 1 < static_cast<int>(bytes.size()) &&
                         bytes[position] == '\r' && bytes[position + 1] == '\n';
  return position + (lineBreak || betweenHalves(units, position + 1) ? 2 : 1);
}

// Moves every bound of the match and its groups that falls inside a
// surrogate pair out of it (starts back, ends on), so a replacement never
// splits a character.
template <class Unit>
void takeWholeCharacters(RegexMatch& match, std::basic_string_view<Unit> units) {
  if (!match.found()) return;
  // Result 0 means there were more groups than the vector holds, so all 60 / 3 = 20 pairs are
  // looked at. Unset groups hold -1, which betweenHalves turns down.
  const int pairs = match.result > 0 ? match.result : MATCH_VECTOR_SIZE / 3;
  for (int i = 0; i < 2 * pairs; ++i)
    if (betweenHalves(units, match.vector[i])) match.vector[i] += i % 2 ? 1 : -1;
}

template <class Unit, class Producer>
std::expected<std::basic_string<Unit>, RegexFailure> replaceLoop(
    const CompiledPattern* compiled, std::string_view bytes, std::basic_string_view<Unit> units,
    int start, const Producer& producer, int* countOut, MatchWatch* watch) {
  std::basic_string<Unit> result;
  int count = 0;
  int copied = 0;  // units before this index are already in the result
  const int length = static_cast<int>(bytes.size());
  // One matcher serves the whole loop, so its watch adds up the time of all matches and a stack it
  // had to make is kept.
  SubjectMatcher matcher(compiled, bytes, watch);
  int next = start;
  while (next <= length) {
    RegexMatch match = matcher.find(next);
    if (match.gaveUp()) return std::unexpected(match.failure());
    takeWholeCharacters(match, units);
    if (!match.found()) break;
    // A \K inside a lookaround can report a start before copied or past the match's own end.
    // Clamping keeps copied <= matchStart <= matchEnd <= length, so no length below goes negative.
    const int matchStart = std::clamp(match.start(), copied, length);
    const int matchEnd = std::clamp(match.end(), matchStart, length);
    std::optional<std::basic_string<Unit>> replacement = producer(units, match);
    if (!replacement) {
      // copied stays put, so the kept text goes in with the next append. A search resumed between
      // two halves could find this match again, its start moved back.
      next = matchStart + (betweenHalves(units, matchStart + 1) ? 2 : 1);
      continue;
    }
    if (result.empty()) result.reserve(units.size());
    result.append(units.substr(copied, matchStart - copied));
    result.append(*replacement);
    copied = matchEnd;
    ++count;
    // After an empty match the character stepped over still lies past copied and is appended
    // later: an empty pattern on "ab" with "-" gives "-a-b-". At the subject's end this passes
    // length, which ends the loop.
    next = matchEnd > matchStart ? matchEnd : nextCharacter(bytes, units, matchEnd);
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
  // With result 3, $0 to $2 are expanded and $3 stays as text; with result 0 only $0 is.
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
      // A group that took no part has bounds of -1, and its reference becomes empty text.
      if (groupStart >= 0 && groupEnd >= groupStart &&
          groupEnd <= static_cast<int>(subject.size()))
        group = subject.substr(groupStart, groupEnd - groupStart);
      buffer.replace(at, 2, group);
      // Skipping the inserted text keeps a group that contains this same reference from being
      // expanded without end; passes for later digits still see it.
      at += group.size();
    }
  }
  return buffer;
}

}  // namespace

std::expected<std::string, RegexFailure> runReplaceLoop(const CompiledPattern* compiled,
                                                        std::string_view subject, int start,
                                                        const ByteProducer& producer,
                                                        int* countOut, MatchWatch* watch) {
  return replaceLoop<char>(compiled, subject, subject, start, producer, countOut, watch);
}

std::expected<std::wstring, RegexFailure> runReplaceLoop(const CompiledPattern* compiled,
                                                         std::string_view matcherBytes,
                                                         std::wstring_view units, int start,
                                                         const WideProducer& producer,
                                                         int* countOut) {
  return replaceLoop<wchar_t>(compiled, matcherBytes, units, start, producer, countOut, nullptr);
}

std::string expandTemplate(std::string_view subject, const RegexMatch& match,
                           std::string_view replacementTemplate) {
  return expandReferences<char>(subject, match, replacementTemplate);
}

std::wstring expandTemplate(std::wstring_view subject, const RegexMatch& match,
                            std::wstring_view replacementTemplate) {
  return expandReferences<wchar_t>(subject, match, replacementTemplate);
}
