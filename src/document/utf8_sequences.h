// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once
#include <cstddef>
#include <string_view>

// The length (1 to 4) of the well-formed character that starts at bytes, of
// which available can be read; 0 when none starts there.
int utf8SequenceLength(const unsigned char* bytes, size_t available);
bool isWellFormedUtf8(std::string_view bytes);
