#include "document/utf8_sequences.h"

int utf8SequenceLength(const unsigned char* bytes, size_t available) {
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

bool isWellFormedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const int length = utf8SequenceLength(bytes + i, text.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}
