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
