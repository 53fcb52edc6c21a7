// Where two texts differ: the units they share at the start and at the end.
#pragma once
#include <cstddef>
#include <string_view>

struct SharedEnds {
  size_t prefix = 0;
  size_t suffix = 0;
};

// The longest shared start and then the longest shared end of the rest, so
// that prefix + suffix never exceeds either length. Neither boundary falls
// between a CR and its LF or between the halves of a surrogate pair, in
// either text: the units that differ always come as whole line breaks and
// whole characters.
SharedEnds sharedEnds(std::wstring_view a, std::wstring_view b);

// The pieces sharedEnds is made of, for texts held in other forms: the units
// equal at the start of a and b among the first limit, and those equal at
// the end, counted back from aEnd and bEnd. Units of one byte are those
// below 0x100 (Latin-1).
size_t sharedStart(const wchar_t* a, const wchar_t* b, size_t limit);
size_t sharedStart(const unsigned char* a, const wchar_t* b, size_t limit);
size_t sharedEnd(const wchar_t* aEnd, const wchar_t* bEnd, size_t limit);
size_t sharedEnd(const unsigned char* aEnd, const wchar_t* bEnd, size_t limit);
// Whether a cut between these two units would part a CR LF or a surrogate pair.
bool joinsPair(wchar_t before, wchar_t after);
