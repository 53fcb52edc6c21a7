// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
#pragma once
#include <cstddef>
#include <string_view>

// The length (1 to 4) of the well-formed character that starts at bytes, of
// which available can be read; 0 when none starts there. Inline: the
// encoding guess asks it for every character outside ASCII.
inline int utf8SequenceLength(const unsigned char* bytes, size_t available) {
  if (available == 0) return 0;
  const unsigned char lead = bytes[0];
  if (lead < 0x80) return 1;
  // The second byte's range rules out overlong forms (after E0, F0),
  // surrogates (after ED) and values above U+10FFFF (after F4).
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (available < static_cast<size_t>(length) || bytes[1] < low || bytes[1] > high) return 0;
  for (int k = 2; k < length; ++k)
    if ((bytes[k] & 0xC0) != 0x80) return 0;
  return length;
}

bool isWellFormedUtf8(std::string_view bytes);
