/*
 * Steps from character to character by their lengths, stopping at the first malformed one; empty
 * text passes.
 */
#include "document/utf8_sequences.h"

bool isWellFormedUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    const int length = utf8SequenceLength(bytes + i, text.size() - i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}
